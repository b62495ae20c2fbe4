#pragma once
// Reduces the opaque colours of a set of pictures to one palette (median cut on
// a 5-bit-per-channel histogram) and maps colours to their nearest entry.
#include <QImage>
#include <QList>
#include <QRgb>
#include <vector>

class ColorQuantizer {
  public:
    // Pixels with alpha below this count as transparent.
    static constexpr int opaqueAlpha = 110;

    ColorQuantizer(const QList<QImage>& images, int paletteSize);

    const std::vector<QRgb>& palette() const { return palette_; }
    int indexOf(QRgb color) const { return nearest_[bin(color)]; }

  private:
    static int bin(QRgb c) { return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3); }

    std::vector<QRgb> palette_;
    std::vector<uint8_t> nearest_;
};
