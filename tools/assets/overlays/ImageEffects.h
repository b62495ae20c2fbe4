#pragma once
// Pixel effects for generated pictures: blur and soft drop shadows.
#include <QImage>
#include <QPointF>

namespace effects {

// Gaussian-like blur (three box passes) of a premultiplied ARGB picture.
QImage blurred(const QImage& image, int radius);
// The picture over its own soft shadow.
QImage withDropShadow(const QImage& layer, QPointF offset, int radius, double opacity);
// A new transparent premultiplied canvas.
QImage transparentCanvas(int width, int height);

} // namespace effects
