#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>

// Test pictures for comparing kernel paths: smooth gradients with a checkerboard, overlaid with
// per-pixel noise, so that sampling position and weight errors show up in the output.
namespace kernel_pictures {

inline QImage noisyGradient(int width, int height, uint32_t seed) {
    QImage image(width, height, QImage::Format_RGBA8888);
    uint32_t state = seed;
    for (int j = 0; j < height; ++j) {
        uint8_t* line = image.scanLine(j);
        for (int i = 0; i < width; ++i) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 27) - 16;
            const int checker = ((i / 16 + j / 16 + int(seed)) % 2) ? 210 : 50;
            const int ramps[3] = {255 * i / (width - 1), 255 * j / (height - 1), checker};
            for (int c = 0; c < 3; ++c)
                line[4 * i + c] = uint8_t(std::clamp((seed % 2 ? 255 - ramps[c] : ramps[c]) + noise, 0, 255));
            line[4 * i + 3] = 255;
        }
    }
    return image;
}

// 64-bit FNV-1a over the picture's pixel bytes, row by row (padding excluded).
inline uint64_t checksum(const QImage& image) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int j = 0; j < image.height(); ++j) {
        const uint8_t* line = image.constScanLine(j);
        for (int k = 0; k < image.width() * 4; ++k)
            hash = (hash ^ line[k]) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace kernel_pictures
