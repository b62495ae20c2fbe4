/*
 * Moves a window over a photo along a straight path and resamples what it covers into an output
 * picture. A path is fixed once as two rectangles, the window for a moment is read off it by
 * progress, and drawing takes that window as it is. No frame depends on the one before it, so
 * frames can be drawn in any order.
 */
#include "SlideshowMotion.h"

#include "platform/media/transitions/FixedRows.h"
#include "platform/media/transitions/RowPool.h"
#include "platform/media/transitions/Shading.h"
#include "platform/media/transitions/Transitions.h"

#include <algorithm>
#include <vector>

namespace SlideshowMotion {

// Each edge moves on its own straight line, so a window going from 1100 to 1000 pixels wide is
// 1050 wide at progress 0.5. Progress outside 0 to 1 stays at the nearer end.
QRectF Path::at(double progress) const {
    const double t = std::clamp(progress, 0.0, 1.0);
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.right(), to.right()), mix(from.bottom(), to.bottom())));
}

Path path(QSizeF, const QRectF& square, QPointF focus, bool zoomIn) {
    // The closer window: the square made motionZoom times smaller, centred on the focus as far as
    // it stays inside the square.
    const QSizeF closer = square.size() / motionZoom;
    // With a square 1100 wide starting at 0, the closer window is 1000 wide. A focus at 900 asks
    // for a left edge of 400, which is held to 100, so the window ends at the square's edge.
    const double x =
        std::clamp(focus.x() - closer.width() / 2, square.left(), square.right() - closer.width());
    const double y =
        std::clamp(focus.y() - closer.height() / 2, square.top(), square.bottom() - closer.height());
    const QRectF near(QPointF(x, y), closer);
    return zoomIn ? Path{square, near} : Path{near, square};
}

void draw(const QImage& photo, const QRectF& window, QImage& out) {
    const transitions::Picture picture(
        transitions::ImageView{photo.constBits(), photo.width(), photo.height(), int(photo.bytesPerLine())});
    const int width = out.width(), height = out.height();
    // Output pixel centres mapped into the photo (continuous pixel positions).
    std::vector<float> columns(static_cast<size_t>(width));
    const double across = window.width() / width, down = window.height() / height;
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = float(window.left() + (x + 0.5) * across - 0.5);
    // The columns are the same for every row, so they are worked out once.
    const transitions::ColumnPairs pairs(picture, columns.data(), width);
    const transitions::SimdPath simd = transitions::simdPath();
    const int lastRow = photo.height() - 1;
    transitions::parallelRows(height, [&](int begin, int end) {
        // Rows are blended vertically first, at the photo's full width, then sampled across into
        // the second buffer.
        int16_t* vertical = transitions::scratchTexels(0, photo.width());
        int16_t* row = transitions::scratchTexels(1, width);
        for (int y = begin; y < end; ++y) {
            const float position = float(window.top() + (y + 0.5) * down - 0.5);
            transitions::sampleRowsBetween(picture, transitions::span(position, lastRow), vertical, simd);
            transitions::sampleTexelRow(vertical, pairs, width, row, simd);
            transitions::storeTexels(row, width, out.scanLine(y));
        }
    });
}

} // namespace SlideshowMotion
