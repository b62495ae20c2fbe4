// probe FILE: an asset's duration, tracks and encoding as JSON on standard output.
#include "CommandLine.h"
#include "Commands.h"
#include "MediaInput.h"
#include "platform/media/Asset.h"
#include "platform/media/StreamFormat.h"

#include <QJsonArray>

namespace {

// Joins two sources: the asset's track gives the id, times, size and transform, the file format
// gives the codec, level and colours. A track that is not video is described as sound.
QJsonObject describe(const AssetTrack& track, const StreamFormat& format) {
    QJsonObject json{
        {"id", track.trackID()},
        {"type", track.mediaType() == MediaType::Video ? "video" : "audio"},
        {"start", track.timeRange().start.seconds()},
        {"duration", track.timeRange().duration.seconds()},
        {"codec", format.codec},
        {"profile", format.profile},
    };
    if (track.mediaType() == MediaType::Video) {
        // The transform is reported beside the width and height and not applied to them, so a
        // reader has to combine them to get the picture as shown.
        const AffineTransform t = track.preferredTransform();
        json["width"] = track.naturalSize().width();
        json["height"] = track.naturalSize().height();
        json["frameRate"] = track.nominalFrameRate();
        // In the order a, b, c, d, tx, ty; the identity reads 1, 0, 0, 1, 0, 0.
        json["preferredTransform"] = QJsonArray{t.a, t.b, t.c, t.d, t.tx, t.ty};
        // The level is held in tenths as a whole number: 31 prints as 3.1. Dividing by 10.0 keeps
        // the fraction.
        json["level"] = format.level / 10.0;
        json["pixelFormat"] = format.pixelFormat;
        json["colorPrimaries"] = format.colorPrimaries;
        json["colorTransfer"] = format.colorTransfer;
        json["colorMatrix"] = format.colorMatrix;
        json["colorRange"] = format.colorRange;
    } else {
        json["sampleRate"] = format.sampleRate;
        json["channels"] = format.channels;
    }
    return json;
}

} // namespace

// Goes through the file twice, once as an asset for its tracks and once for its format. Nothing is
// printed until both have succeeded, so a failed probe leaves standard output empty.
int cli::probe(const QStringList& arguments) {
    CommandLine line("probe", "FILE",
                     "Describes a movie or sound file's duration, tracks and encoding as JSON.");
    line.parser.addPositionalArgument("FILE", "The movie or sound file.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList files = line.parser.positionalArguments();
    if (files.size() != 1) return fail("probe takes one FILE");

    // Reading a file's headers is quick: no job needed.
    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(files.first());
    if (!opened) return fail(opened.error());
    const std::shared_ptr<UrlAsset>& asset = *opened;
    const Result<FileFormat> format = readFileFormat(asset->url());
    if (!format) return fail(format.error());
    QJsonArray tracks;
    for (const auto& track : asset->tracks()) {
        // Matched by stream index, as a track's place in the list need not be its place in the
        // file. A track without an entry is described with a default StreamFormat and does not end
        // the probe.
        const auto stream = format->streams.find(track->streamIndex());
        tracks.append(describe(*track, stream != format->streams.end() ? stream->second : StreamFormat{}));
    }
    printJson({
        {"file", files.first()},
        {"duration", asset->duration().seconds()},
        // Whether the file can play while it loads (index ahead of the media).
        {"indexAtFront", format->indexAtFront},
        {"tracks", tracks},
    });
    return kExitOk;
}
