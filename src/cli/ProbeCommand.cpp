// probe FILE: an asset's duration and tracks as JSON on standard output.
#include "Commands.h"
#include "platform/media/Asset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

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
    if (arguments.size() != 1) return fail("probe takes one file");
    const auto asset = UrlAsset::assetWithURL(Url::fileURLWithPath(arguments.first()));
    if (asset->tracks().empty()) return fail(asset->error());
    QJsonArray tracks;
    for (const auto& track : asset->tracks())
        tracks.append(describe(*track));
    const QJsonObject json{
        {"file", arguments.first()},
        {"duration", asset->duration().seconds()},
        {"tracks", tracks},
    };
    std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), stdout);
    return kExitOk;
}
