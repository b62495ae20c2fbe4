#pragma once
// A movie or sound file named on the command line.
#include "platform/foundation/Result.h"
#include "platform/media/Asset.h"

#include <memory>

namespace cli {

// The file opened, or why it is no usable movie or sound: missing, not media, or
// pictures that cannot be read (a text file named like a picture).
Result<std::shared_ptr<UrlAsset>> openMedia(const QString& path);

} // namespace cli
