#pragma once
// The slow motion of a slideshow's pictures: during its whole time on screen (its incoming
// transition, its hold, its outgoing transition) each picture zooms from the photo's square to a
// square motionZoom times closer around the focus (its faces, or its centre), or back out,
// consecutive photos alternating. The window moves along a straight line at an even pace, and each
// frame is resampled from the held photo at sub-pixel positions (bilinear, fixed point), so that
// nothing steps or shimmers.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace SlideshowMotion {

constexpr double motionZoom = 1.1;

// The window of the upright photo shown, in its pixels, from the start of the picture's time on
// screen (progress 0) to its end (1).
struct Path {
    QRectF from, to;
    QRectF at(double progress) const;
};

// The path of a photo of `size` (upright) shown through `square` (its pixels) with its focus at
// `focus` (its pixels): zooming in from the square, or out to it.
Path path(QSizeF size, const QRectF& square, QPointF focus, bool zoomIn);

// Draws `window` (pixels of `photo`, RGBX8888) into `out` (RGBX8888), bilinear, rows split over the
// transitions' row pool.
void draw(const QImage& photo, const QRectF& window, QImage& out);

} // namespace SlideshowMotion
