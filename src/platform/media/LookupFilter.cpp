#include "platform/media/LookupFilter.h"

#include "platform/media/transitions/RowPool.h"

#include <QFileInfo>
#include <QImageReader>
#include <array>
#include <cstring>

namespace {

constexpr int kLattice = LookupFilter::tileSide; // lattice points per colour axis
constexpr int kLevels = 256;                     // 8-bit colour levels
// Pixels recoloured per pass of the row loop: the gathered table entries stay in the first-level cache.
constexpr int kChunk = 256;

// Where an 8-bit level lies between two lattice points: c × 63 / 255 = index + weight / 256.
struct AxisStep {
    uint8_t index = 0;   // the lower lattice point
    uint8_t upper = 0;   // the next one (the same at the top of the axis)
    uint16_t weight = 0; // of the upper point, 0…256
};

std::array<AxisStep, kLevels> axisSteps() {
    std::array<AxisStep, kLevels> steps;
    for (int c = 0; c < kLevels; ++c) {
        const int scaled = c * (kLattice - 1);
        AxisStep& step = steps[size_t(c)];
        step.index = uint8_t(scaled / (kLevels - 1));
        step.upper = uint8_t(std::min(step.index + 1, kLattice - 1));
        step.weight = uint16_t(((scaled % (kLevels - 1)) * 256 + (kLevels - 1) / 2) / (kLevels - 1));
    }
    return steps;
}

} // namespace

// The look as tables: for every tile, every green and every red level, the colour
// interpolated bilinearly inside that tile. A pixel then needs two look-ups (the
// tiles on either side of its blue level) and one blend.
struct LookupFilter::Tables {
    std::vector<uint32_t> tileColours;         // [tile][green][red]: R, G, B, 255 in memory order
    std::array<uint32_t, kLevels> lowerTile{}; // offset of the tile below each blue level
    std::array<uint32_t, kLevels> upperTile{}; // and of the one above it
    std::array<uint16_t, kLevels> upperWeight{};
};

Result<LookupFilter> LookupFilter::fromImage(const QImage& lookup) {
    if (lookup.isNull()) return failure("The lookup image is not a picture");
    if (lookup.width() != imageSide || lookup.height() != imageSide)
        return failure(QString("The lookup image is %1×%2 pixels; a lookup image is %3×%3")
                           .arg(lookup.width())
                           .arg(lookup.height())
                           .arg(imageSide));
    const QImage rgb = lookup.convertToFormat(QImage::Format_RGB888);
    const std::array<AxisStep, kLevels> steps = axisSteps();

    auto tables = std::make_shared<Tables>();
    tables->tileColours.resize(size_t(kLattice) * kLevels * kLevels);
    // For one green level, every tile's columns blended between the two rows around it; the table is
    // then written in memory order.
    std::vector<std::array<uint32_t, 3>> rowBlend(size_t(kLattice) * kLattice); // [tile][column]
    uint8_t* out = reinterpret_cast<uint8_t*>(tables->tileColours.data());
    for (int green = 0; green < kLevels; ++green) {
        const AxisStep& g = steps[size_t(green)];
        for (int tile = 0; tile < kLattice; ++tile) {
            const int left = (tile % tilesPerRow) * tileSide, top = (tile / tilesPerRow) * tileSide;
            const uint8_t* lower = rgb.constScanLine(top + g.index) + left * 3;
            const uint8_t* upper = rgb.constScanLine(top + g.upper) + left * 3;
            for (int column = 0; column < kLattice; ++column)
                for (int channel = 0; channel < 3; ++channel)
                    rowBlend[size_t(tile * kLattice + column)][size_t(channel)] =
                        lower[column * 3 + channel] * uint32_t(256 - g.weight) +
                        upper[column * 3 + channel] * uint32_t(g.weight);
        }
        for (int red = 0; red < kLevels; ++red) {
            const AxisStep& r = steps[size_t(red)];
            for (int tile = 0; tile < kLattice; ++tile, out += 4) {
                const auto& left = rowBlend[size_t(tile * kLattice + r.index)];
                const auto& right = rowBlend[size_t(tile * kLattice + r.upper)];
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = uint8_t((left[size_t(channel)] * (256 - r.weight) +
                                            right[size_t(channel)] * r.weight + 32768) >>
                                           16);
                out[3] = 255;
            }
        }
    }
    for (int blue = 0; blue < kLevels; ++blue) {
        const AxisStep& b = steps[size_t(blue)];
        tables->lowerTile[size_t(blue)] = b.index;
        tables->upperTile[size_t(blue)] = b.upper;
        tables->upperWeight[size_t(blue)] = b.weight;
    }
    return LookupFilter(std::move(tables));
}

Result<LookupFilter> LookupFilter::fromFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return failure("No lookup image at " + path);
    QImageReader reader(path);
    // The size is known before decoding: a huge picture is refused without reading it.
    const QSize size = reader.size();
    if (size.isValid() && size != QSize(imageSide, imageSide))
        return failure(QString("%1 is %2×%3 pixels; a lookup image is %4×%4")
                           .arg(path)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(imageSide));
    const QImage image = reader.read();
    if (image.isNull()) return failure(path + " is not a picture: " + reader.errorString());
    return fromImage(image);
}

void LookupFilter::filterRow(uint8_t* rgba, int width) const {
    const Tables& t = *tables_;
    std::array<uint32_t, kChunk> lower, upper;
    std::array<uint16_t, kChunk * 4> weights;
    for (int x = 0; x < width; x += kChunk) {
        const int count = std::min(kChunk, width - x);
        uint8_t* pixels = rgba + ptrdiff_t(x) * 4;
        // Gather: the two tile colours of each pixel, its alpha carried in both so the blend keeps it.
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = pixels + i * 4;
            const uint32_t place = (uint32_t(p[1]) << 8 | p[0]) * kLattice;
            uint8_t* lo = reinterpret_cast<uint8_t*>(&lower[size_t(i)]);
            uint8_t* hi = reinterpret_cast<uint8_t*>(&upper[size_t(i)]);
            std::memcpy(lo, &t.tileColours[t.lowerTile[p[2]] + place], 4);
            std::memcpy(hi, &t.tileColours[t.upperTile[p[2]] + place], 4);
            lo[3] = hi[3] = p[3];
            const uint16_t w = t.upperWeight[p[2]];
            for (int channel = 0; channel < 4; ++channel)
                weights[size_t(i * 4 + channel)] = w;
        }
        // Blend between the tiles, byte by byte in 16-bit lanes: lo × (256 − w) + hi × w never passes 65280.
        const uint8_t* lo = reinterpret_cast<const uint8_t*>(lower.data());
        const uint8_t* hi = reinterpret_cast<const uint8_t*>(upper.data());
        for (int j = 0; j < count * 4; ++j) {
            const uint16_t w = weights[size_t(j)];
            pixels[j] =
                uint8_t(uint16_t(uint16_t(lo[j] * uint16_t(256 - w)) + uint16_t(hi[j] * w) + 128) >> 8);
        }
    }
}

void LookupFilter::filterRows(uint8_t* rgba, int stride, int width, int rows) const {
    for (int y = 0; y < rows; ++y)
        filterRow(rgba + ptrdiff_t(y) * stride, width);
}

void LookupFilter::filterPicture(uint8_t* rgba, int stride, int width, int height) const {
    transitions::parallelRows(height, [&](int begin, int end) {
        filterRows(rgba + ptrdiff_t(begin) * stride, stride, width, end - begin);
    });
}

QImage LookupFilter::filteredImage(const QImage& image) const {
    QImage result = image.convertToFormat(QImage::Format_RGBA8888);
    if (!result.isNull())
        filterPicture(result.bits(), int(result.bytesPerLine()), result.width(), result.height());
    return result;
}
