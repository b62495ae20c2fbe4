#pragma once
// The application's resources, read by name. The bundle is the folder the build
// generates; it is found from the running binary's folder (relativeLocations),
// so a build moved elsewhere or an install finds its own. The folder the build
// wrote it to is the last resort; WISHREEL_RESOURCES overrides them all.
#include "platform/foundation/Url.h"

#include <QImage>
#include <QString>
#include <optional>

namespace Bundle {
// Where a bundle may sit, relative to the binary's folder, in the order looked at:
// beside it, installed (bin/ and share/wishreel/), one level up, and a build
// tree's (src/<folder>/<binary> below the build's resources/).
constexpr const char* relativeLocations[] = {"resources", "../share/wishreel", "../resources",
                                             "../../resources"};
// The first of relativeLocations from `binaryDirectory` that holds a bundle,
// else `buildTimeDirectory`.
QString findResourcesDirectory(const QString& binaryDirectory, const QString& buildTimeDirectory);
// The bundle this process reads (found once; a missing bundle is logged).
QString resourcesDirectory();
// The resource file name.extension; an empty Url when there is none.
Url urlForResource(const QString& name, const QString& extension);
// The picture named `name` (PNG, JPEG or the first frame of a GIF); a null image when missing.
// Pictures read are kept for the next call, up to imageCacheKilobytes in all.
QImage imageNamed(const QString& name);
// The picture named `name` when it is kept from an earlier call; nothing is read.
std::optional<QImage> keptImageNamed(const QString& name);
constexpr int imageCacheKilobytes = 64 * 1024;
} // namespace Bundle
