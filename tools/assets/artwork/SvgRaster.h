#pragma once
// Rasterises an SVG document with librsvg, which also renders the filters and
// masks of the emoji art.
#include <QByteArray>
#include <QImage>

namespace SvgRaster {
// The document drawn to fill `size` (aspect kept, centred) on a transparent
// premultiplied image; a null image when the document does not parse.
QImage render(const QByteArray& svg, QSize size);
} // namespace SvgRaster
