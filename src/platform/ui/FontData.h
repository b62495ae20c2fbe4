#pragma once
// Font files made quick to register and to draw with.
#include <QByteArray>

namespace FontData {

// `file` (a TrueType, OpenType or WOFF/WOFF2 font) as a plain TrueType or
// OpenType font: a compressed web font is decoded once here, so neither its
// registration nor each thread that draws with it decodes it again. The data as
// it was when it cannot be read.
QByteArray uncompressed(const QByteArray& file);

} // namespace FontData
