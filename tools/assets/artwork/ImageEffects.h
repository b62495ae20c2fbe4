#pragma once
// Pixel helpers shared by the artwork: blur, die-cut sticker outline, shadows,
// cropping and scaling. Every image is ARGB32 premultiplied.
#include <QColor>
#include <QImage>

namespace ImageEffects {

QImage transparentCanvas(QSize size);
// A box blur of three passes (close to a Gaussian of the same radius) over all four channels.
QImage blurred(const QImage& image, int radius);
// The image's silhouette grown by `width` pixels, filled with `color`.
QImage outline(const QImage& image, int width, const QColor& color);
// `art` with a white die-cut border and a soft shadow below it, the sticker look.
QImage dieCutSticker(const QImage& art, int border);
// `art` over its own blurred silhouette shifted by `offset`.
QImage withShadow(const QImage& art, QPoint offset, int blurRadius, double opacity);
// The smallest rectangle holding every pixel with alpha above `threshold`, grown by `margin`.
QRect contentRect(const QImage& image, int threshold, int margin);
// Cropped to its content, scaled and given a clear margin so that its longer
// side is `longSide` pixels and nothing drawn touches the border.
QImage fitLongSide(const QImage& image, int longSide);

// The colourful pixels turned by `degrees` of hue; greys, strings and highlights stay.
QImage hueShifted(const QImage& image, int degrees);

} // namespace ImageEffects
