/*
 * Opens a local file as an asset, refusing one that yields no tracks or has a video track with an
 * empty picture size.
 */
#include "MediaInput.h"

namespace cli {

Result<std::shared_ptr<UrlAsset>> openMedia(const QString& path) {
    auto asset = UrlAsset::assetWithURL(Url::fileURLWithPath(path));
    if (asset->tracks().empty()) return failure(asset->error());
    for (const auto& track : asset->tracksWithMediaType(MediaType::Video))
        if (track->naturalSize().isEmpty()) return failure(path + " holds no readable pictures");
    return asset;
}

} // namespace cli
