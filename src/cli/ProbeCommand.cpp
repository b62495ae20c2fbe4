// probe FILE: an asset's duration and tracks as JSON on standard output.
#include "CommandLine.h"
#include "Commands.h"
#include "MediaInput.h"
#include "platform/media/Asset.h"

#include <QJsonArray>

namespace {

QJsonObject describe(const AssetTrack& track) {
    QJsonObject json{
        {"id", track.trackID()},
        {"type", track.mediaType() == MediaType::Video ? "video" : "audio"},
        {"start", track.timeRange().start.seconds()},
        {"duration", track.timeRange().duration.seconds()},
    };
    if (track.mediaType() == MediaType::Video) {
        const AffineTransform t = track.preferredTransform();
        json["width"] = track.naturalSize().width();
        json["height"] = track.naturalSize().height();
        json["frameRate"] = track.nominalFrameRate();
        json["preferredTransform"] = QJsonArray{t.a, t.b, t.c, t.d, t.tx, t.ty};
    }
    return json;
}

} // namespace

int cli::probe(const QStringList& arguments) {
    CommandLine line("probe", "FILE", "Describes a movie or sound file's duration and tracks as JSON.");
    line.parser.addPositionalArgument("FILE", "The movie or sound file.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList files = line.parser.positionalArguments();
    if (files.size() != 1) return fail("probe takes one FILE");

    // Reading a file's headers is quick: no job needed.
    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(files.first());
    if (!opened) return fail(opened.error());
    const std::shared_ptr<UrlAsset>& asset = *opened;
    QJsonArray tracks;
    for (const auto& track : asset->tracks())
        tracks.append(describe(*track));
    printJson({
        {"file", files.first()},
        {"duration", asset->duration().seconds()},
        {"tracks", tracks},
    });
    return kExitOk;
}
