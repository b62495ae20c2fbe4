/*
 * Turns artwork into outlined, shadowed and recoloured pictures by working on its pixels.
 * dieCutSticker grows a white silhouette with outline, paints the art on it and passes the result
 * to withShadow, which takes its own silhouette through outline at width 0 and softens it with
 * blurred. These steps keep the size of their input and cut off what spreads past the edge, so art
 * needs clear room around it beforehand. fitLongSide belongs at the end of such a chain, since it
 * crops to what contentRect finds, shadow included.
 */
#include "ImageEffects.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace ImageEffects {
namespace {

// One box blur pass along rows (horizontal) or columns, on every channel.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    // A copy of the line is needed because pixels are overwritten while their old values must
    // still be subtracted from the running sum.
    std::vector<quint32> source(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> quint32& {
            return horizontal ? reinterpret_cast<quint32*>(image.scanLine(line))[i]
                              : reinterpret_cast<quint32*>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i)
            source[size_t(i)] = pixel(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Positions outside the image add nothing, yet the divisor stays the full window, so
            // the picture fades towards its edges as if surrounded by transparency.
            if (i < 0 || i >= length) return;
            quint32 p = source[size_t(i)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * int((p >> (8 * c)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        // The sum covers i - radius to i + radius; dropping one end and adding the next moves it
        // along, so the cost does not grow with the radius. With radius 1, the values 0, 255, 0
        // become 85, 85, 85.
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= quint32(sum[c] / window) << (8 * c);
            pixel(i) = out;
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

QImage transparentCanvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage blurred(const QImage& image, int radius) {
    // Premultiplied channels can be averaged separately without transparent pixels tinting the
    // result. The input stays untouched, as writing to the copy detaches it.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 1) return out;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out, radius, true);
        boxPass(out, radius, false);
    }
    return out;
}

QImage outline(const QImage& image, int width, const QColor& color) {
    // Faint pixels (glows, soft shadows of the art) do not count as shape; the
    // alpha ramp between keeps the edge smooth.
    QImage silhouette(image.size(), QImage::Format_ARGB32_Premultiplied);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(silhouette.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 64 and below becomes 0, 144 becomes 127, and 224 and above becomes 255.
            int alpha = std::clamp((qAlpha(in[x]) - 64) * 255 / 160, 0, 255);
            out[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha));
        }
    }
    QImage grown = transparentCanvas(image.size());
    QPainter p(&grown);
    const int steps = std::max(16, width);
    // Stamps the silhouette around circles of shrinking radius so that no gaps open between the
    // rim and the shape: width 10 gives rings of 10, 7, 4 and 1. Width 0 skips the loop and leaves
    // the plain silhouette.
    for (int ring = width; ring > 0; ring -= std::max(1, width / 3)) {
        for (int i = 0; i < steps; ++i) {
            double angle = 2 * M_PI * i / steps;
            p.drawImage(QPointF(ring * std::cos(angle), ring * std::sin(angle)), silhouette);
        }
    }
    p.drawImage(0, 0, silhouette);
    return grown;
}

QImage withShadow(const QImage& art, QPoint offset, int blurRadius, double opacity) {
    QImage shadow = outline(art, 0, QColor(40, 20, 60));
    shadow = blurred(shadow, blurRadius);
    QImage out = transparentCanvas(art.size());
    QPainter p(&out);
    p.setOpacity(opacity);
    p.drawImage(offset, shadow);
    p.setOpacity(1.0);
    p.drawImage(0, 0, art);
    return out;
}

QImage dieCutSticker(const QImage& art, int border) {
    QImage base = outline(art, border, Qt::white);
    {
        QPainter p(&base);
        p.drawImage(0, 0, art);
    }
    // Offset and blur follow the border: a border of 12 drops the shadow by 6 and blurs it with
    // radius 8.
    return withShadow(base, QPoint(0, border / 2), border / 2 + 2, 0.35);
}

QRect contentRect(const QImage& image, int threshold, int margin) {
    // The bounds start inside out, so the first pixel found sets all four; right stays -1 when
    // none passes, and the whole image is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) <= threshold) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return image.rect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-margin, -margin, margin, margin) &
           image.rect();
}

QImage fitLongSide(const QImage& image, int longSide) {
    // Every drawn pixel counts, down to the faintest shadow, so that the crop cuts nothing.
    QImage cropped = image.copy(contentRect(image, 0, 0));
    // For a long side of 512 the margin is 12, so the art is scaled into 488 pixels and the two
    // margins bring it back to 512.
    const int margin = std::max(4, longSide / 40);
    QImage scaled = cropped.scaled(QSize(longSide - 2 * margin, longSide - 2 * margin), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
    QImage out = transparentCanvas(scaled.size() + QSize(2 * margin, 2 * margin));
    QPainter p(&out);
    p.drawImage(margin, margin, scaled);
    return out;
}

QImage hueShifted(const QImage& image, int degrees) {
    // Hue has to be read from the true colours, so the image leaves the premultiplied format here
    // and returns to it at the end.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            QColor c = QColor::fromRgba(line[x]).toHsv();
            if (c.hsvSaturation() < 60) continue;
            // The remainder wraps the hue round the circle: 300 turned by 150 gives 90. It keeps
            // the sign of a negative sum, so hue plus degrees must not fall below 0.
            c.setHsv((c.hsvHue() + degrees) % 360, c.hsvSaturation(), c.value(), c.alpha());
            line[x] = c.rgba();
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace ImageEffects
