/*
 * Blurs pictures and lays them over a soft shadow of themselves. The blur runs a sliding average
 * along the rows, then turns the picture on its side so that the same row pass handles the
 * columns. The shadow takes the layer's alpha, is tinted and blurred, and goes onto an empty
 * canvas before the layer itself.
 */
#include "ImageEffects.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace effects {

namespace {

// One horizontal box pass over every channel of a premultiplied picture.
void boxPassRows(QImage& image, int radius) {
    const int width = image.width(), window = 2 * radius + 1;
    std::vector<QRgb> source(static_cast<size_t>(width));
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(line, line + width, source.begin());
        int sum[4] = {0, 0, 0, 0};
        // Past either end the edge pixel repeats, so the window holds the same number of samples
        // everywhere and the borders do not fade.
        auto at = [&](int x) { return source[size_t(std::clamp(x, 0, width - 1))]; };
        auto add = [&sum](QRgb c, int sign) {
            sum[0] += sign * qAlpha(c), sum[1] += sign * qRed(c), sum[2] += sign * qGreen(c),
                sum[3] += sign * qBlue(c);
        };
        for (int x = -radius; x <= radius; ++x)
            add(at(x), 1);
        for (int x = 0; x < width; ++x) {
            line[x] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            // Moves the window one step: with radius 2 at x = 5, pixel 3 leaves and pixel 8
            // enters, so the cost per pixel does not grow with the radius.
            add(at(x - radius), -1);
            add(at(x + radius + 1), 1);
        }
    }
}

QImage transposed(const QImage& image) {
    QImage out(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(x))[y] = line[x];
    }
    return out;
}

} // namespace

QImage blurred(const QImage& image, int radius) {
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 1) return work;
    // The reach of the three passes adds up: radius 8 gives 9-pixel windows that spread 12 pixels
    // in all.
    const int passRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass)
        boxPassRows(work, passRadius);
    work = transposed(work);
    for (int pass = 0; pass < 3; ++pass)
        boxPassRows(work, passRadius);
    return transposed(work);
}

QImage withDropShadow(const QImage& layer, QPointF offset, int radius, double opacity) {
    QImage shadow = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&shadow);
        // SourceIn keeps the layer's alpha and replaces its colour. The block ends this painter
        // before the shadow is reassigned.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor(20, 10, 30));
    }
    shadow = blurred(shadow, radius);
    QImage out = transparentCanvas(layer.width(), layer.height());
    QPainter p(&out);
    p.setOpacity(opacity);
    p.drawImage(offset, shadow);
    // Repeat the shadow's first row and column into the strip the offset uncovers,
    // so that decorations touching the edge keep their shadow right up to it.
    const double w = layer.width(), h = layer.height();
    // With offset (6, 8) the three calls fill 8 rows, 6 columns and the 6 x 8 corner without
    // overlapping, so the translucent shadow is not darkened twice.
    p.drawImage(QRectF(offset.x(), 0, w, offset.y()), shadow, QRectF(0, 0, w, 1));
    p.drawImage(QRectF(0, offset.y(), offset.x(), h), shadow, QRectF(0, 0, 1, h));
    p.drawImage(QRectF(0, 0, offset.x(), offset.y()), shadow, QRectF(0, 0, 1, 1));
    p.setOpacity(1);
    p.drawImage(0, 0, layer);
    return out;
}

QImage transparentCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace effects
