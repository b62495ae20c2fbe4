/*
 * Bakes a colour grade into a lookup image and recolours pictures through such an image. Both
 * directions share one mapping from three channel levels to a pixel, so a change to it affects
 * writing and reading alike. Reading blends the eight cells around a colour, which smooths the
 * steps between levels.
 */
#include "LookupImage.h"

#include <algorithm>
#include <cmath>

namespace lookup {

namespace {

double levelValue(int level) {
    return double(level) / (levels - 1);
}

// Blue 10 lies in tile (2, 1), so red 5 and green 7 land on pixel (133, 71).
QPoint cell(int r, int g, int b) {
    return {(b % tilesPerRow) * levels + r, (b / tilesPerRow) * levels + g};
}

} // namespace

QImage makeImage(const ColorGrade& grade) {
    QImage image(imageSize, imageSize, QImage::Format_RGB32);
    for (int b = 0; b < levels; ++b)
        for (int g = 0; g < levels; ++g)
            for (int r = 0; r < levels; ++r) {
                // Limiting the range comes before the bytes because qRgb keeps only the low eight
                // bits: 1.02 would become 260 and wrap to 4.
                Rgb out = grade::clamp(grade({levelValue(r), levelValue(g), levelValue(b)}));
                auto byte = [](double v) { return int(std::lround(v * 255)); };
                QPoint at = cell(r, g, b);
                image.setPixel(at, qRgb(byte(out.r), byte(out.g), byte(out.b)));
            }
    return image;
}

QImage apply(const QImage& lookupImage, const QImage& picture) {
    const QImage lut = lookupImage.convertToFormat(QImage::Format_RGB32);
    // The lookup needs plain channel values, so the picture must not be premultiplied here; alpha
    // is carried over unchanged.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    auto sample = [&lut](int r, int g, int b, int channel) {
        QRgb c = lut.pixel(cell(r, g, b));
        return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
    };
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double pos[3] = {qRed(line[x]) * (levels - 1) / 255.0,
                                   qGreen(line[x]) * (levels - 1) / 255.0,
                                   qBlue(line[x]) * (levels - 1) / 255.0};
            int low[3], high[3];
            double frac[3];
            for (int i = 0; i < 3; ++i) {
                // Red 128 gives position 31.62, so levels 31 and 32 with fraction 0.62. Red 255
                // gives exactly 63, where high stays at 63 instead of leaving the tile.
                low[i] = std::min(int(pos[i]), levels - 1);
                high[i] = std::min(low[i] + 1, levels - 1);
                frac[i] = pos[i] - low[i];
            }
            int result[3];
            for (int channel = 0; channel < 3; ++channel) {
                double value = 0;
                for (int corner = 0; corner < 8; ++corner) {
                    // Bits 0, 1 and 2 of corner pick the upper red, green and blue level; the
                    // eight weights add up to 1.
                    int r = corner & 1 ? high[0] : low[0], g = corner & 2 ? high[1] : low[1],
                        b = corner & 4 ? high[2] : low[2];
                    double weight = (corner & 1 ? frac[0] : 1 - frac[0]) *
                                    (corner & 2 ? frac[1] : 1 - frac[1]) *
                                    (corner & 4 ? frac[2] : 1 - frac[2]);
                    value += weight * sample(r, g, b, channel);
                }
                result[channel] = std::clamp(int(std::lround(value)), 0, 255);
            }
            line[x] = qRgba(result[0], result[1], result[2], qAlpha(line[x]));
        }
    }
    return out;
}

} // namespace lookup
