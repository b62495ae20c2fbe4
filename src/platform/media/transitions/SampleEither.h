#pragma once

#include "platform/media/transitions/RowSampling.h"

#include <vector>

namespace transitions {

// Bilinear samples for a row of output pixels that each show one of two pictures, or nothing: pixel
// k samples `first` at (columns[k], rows[k]) where which[k] is 1, `second` where it is 0, and is
// transparent black where it is -1. The positions of each picture are gathered into one run, so
// that every pixel is sampled at most once.
inline void sampleEither(const Picture& first, const Picture& second, const float* which,
                         const float* columns, const float* rows, int count, Color* out, SimdPath path) {
    struct Run {
        std::vector<int> pixels;
        std::vector<float> columns, rows;
        std::vector<Color> colors;
        int size = 0;
    };
    thread_local Run runs[2];
    for (Run& run : runs) {
        run.pixels.resize(std::size_t(count));
        run.columns.resize(std::size_t(count));
        run.rows.resize(std::size_t(count));
        run.colors.resize(std::size_t(count));
        run.size = 0;
    }
    for (int k = 0; k < count; ++k) {
        if (which[k] < 0) {
            out[k] = Color{0, 0, 0, 0};
            continue;
        }
        Run& run = runs[which[k] != 0 ? 0 : 1];
        run.pixels[std::size_t(run.size)] = k;
        run.columns[std::size_t(run.size)] = columns[k];
        run.rows[std::size_t(run.size)] = rows[k];
        ++run.size;
    }
    const Picture* pictures[2] = {&first, &second};
    for (int r = 0; r < 2; ++r) {
        Run& run = runs[r];
        sampleRow(*pictures[r], run.columns.data(), run.rows.data(), run.size, run.colors.data(), path);
        for (int n = 0; n < run.size; ++n)
            out[run.pixels[std::size_t(n)]] = run.colors[std::size_t(n)];
    }
}

} // namespace transitions
