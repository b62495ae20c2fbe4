#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/RowSampling.h"

namespace transitions::kernels {

namespace {

// Weights of the mix of both pictures, their shifted copies and the grey of the darker copy.
struct GlitchMix {
    float toGray, toSharp, ease;
};

// Byte of a channel as storeRow() makes it: clamped to [0, 1] (NaN to 0), rounded.
inline uint32_t channelByte(float v) {
    return uint32_t(clamp01(v) * 255 + 0.5f);
}

// How far each picture is displaced by the other one's red and green channels.
struct GlitchShift {
    float toAmount, fromAmount, invWidth;
};

// The loops take everything by value: values read through a reference could change with any store
// to the rows (as far as the compiler knows), which keeps it from vectorising them.
// Channel c of pixel i of a row in [0, 1], as PixelRow gives it, from a whole-pixel load: loads of
// single bytes four apart vectorise poorly.
inline float channelOf(const uint8_t* row, int i, int c) {
    uint32_t word;
    std::memcpy(&word, row + 4 * i, 4);
    return float((word >> (8 * c)) & 0xFF) * (1.f / 255);
}

void glitchPositions(const GlitchShift s, const Picture pictures, const uint8_t* __restrict from,
                     const uint8_t* __restrict to, const float y, float* __restrict toColumns,
                     float* __restrict toRows, float* __restrict fromColumns, float* __restrict fromRows,
                     const int count) {
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) + 0.5f) * s.invWidth;
        toColumns[i] = pictures.columnPosition(x + s.toAmount * (0.231f - 0.37f * channelOf(from, i, 0)));
        toRows[i] = pictures.rowPosition(y + s.toAmount * (0.231f - 0.37f * channelOf(from, i, 1)));
        fromColumns[i] = pictures.columnPosition(x + s.fromAmount * (0.165f - 0.17f * channelOf(to, i, 0)));
        fromRows[i] = pictures.rowPosition(y + s.fromAmount * (0.165f - 0.17f * channelOf(to, i, 1)));
    }
}

void glitchRow(const GlitchMix m, const PixelRow from, const PixelRow to, const RowPlanes fromShifted,
               const RowPlanes toShifted, const int count, uint8_t* const out) {
    for (int i = 0; i < count; ++i) {
        const float shifted[2][3] = {{fromShifted.red[i], fromShifted.green[i], fromShifted.blue[i]},
                                     {toShifted.red[i], toShifted.green[i], toShifted.blue[i]}};
        float darker[3];
        for (int c = 0; c < 3; ++c)
            darker[c] = shifted[0][c] < shifted[1][c] ? shifted[0][c] : shifted[1][c];
        const float doubled = 2 * (0.299f * darker[0] + 0.587f * darker[1] + 0.114f * darker[2]);
        uint32_t word = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const float value = mix(mix(from.at(i, c), doubled, m.toGray),
                                    mix(to.at(i, c), shifted[1][c], m.toSharp), m.ease);
            word |= channelByte(value) << (8 * c);
        }
        std::memcpy(out + 4 * i, &word, 4);
    }
}

} // namespace

void glitchDisplace(const Frame& f) {
    const float p = f.p;
    const float ease = exponentialInOut(p), settle = 1 - std::exp2(-10 * p);
    const GlitchMix weights{smoothstep(0, 0.5f, p), 1 - smoothstep(0.5f, 1, p), ease};
    const GlitchShift shift{1 - ease, settle, 1.f / float(f.width)};
    const float invHeight = 1.f / float(f.height);
    const SimdPath path = simdPath();
    parallelRows(f.height, [&](int begin, int end) {
        thread_local std::vector<float> scratch;
        const std::size_t width = std::size_t(f.width);
        scratch.resize(10 * width);
        float* toColumns = scratch.data();
        float* toRows = toColumns + width;
        float* fromColumns = toRows + width;
        float* fromRows = fromColumns + width;
        float* planes = scratch.data() + 4 * width;
        const RowPlanes toShifted{planes, planes + width, planes + 2 * width};
        const RowPlanes fromShifted{planes + 3 * width, planes + 4 * width, planes + 5 * width};
        for (int j = begin; j < end; ++j) {
            const float y = 1 - (float(j) + 0.5f) * invHeight;
            // Each picture is displaced by the other one's red and green channels: positions for the
            // row first, then the samples.
            vectorised(path, [&] {
                glitchPositions(shift, f.from, f.from.data() + j * f.from.stride(),
                                f.to.data() + j * f.to.stride(), y, toColumns, toRows, fromColumns, fromRows,
                                f.width);
            });
            sampleRowPlanes(f.to, toColumns, toRows, f.width, toShifted, path);
            sampleRowPlanes(f.from, fromColumns, fromRows, f.width, fromShifted, path);
            uint8_t* out = f.out.data + std::ptrdiff_t(j) * f.out.stride;
            vectorised(path, [&] {
                glitchRow(weights, f.from.row(j), f.to.row(j), fromShifted, toShifted, f.width, out);
            });
        }
    });
}

void glitchMemories(const Frame& f) {
    constexpr float kScale = 0.3f, kPeriod = 64;
    constexpr float kChannelFactor[3] = {0.2f, 0.3f, 0.5f};
    const float p = f.p;
    // One jitter offset for the whole frame, shrinking as the crossfade completes.
    const float nx = modulo(std::floor(1200 * p), kPeriod) / kPeriod;
    const float ny = modulo(std::floor(3500 * p), kPeriod) / kPeriod;
    const float jx = (nx - 0.5f) * kScale * (1 - p), jy = (ny - 0.5f) * kScale * (1 - p);
    // Each channel shows the crossfade moved by a constant offset, so its bilinear weights are the
    // same for every pixel: interpolate the two source rows once, then along the row.
    struct Shift {
        int columns, rows;
        float fx, fy;
    } shifts[3];
    for (int k = 0; k < 3; ++k) {
        const float dx = kChannelFactor[k] * jx * float(f.width),
                    dy = -kChannelFactor[k] * jy * float(f.height);
        shifts[k] = {int(std::floor(dx)), int(std::floor(dy)), dx - std::floor(dx), dy - std::floor(dy)};
    }
    const int lastColumn = f.width - 1, lastRow = f.height - 1;
    shadeRows(f, [&](int j, float, Color* row) {
        float* line = scratchRow(0, f.width);
        for (int k = 0; k < 3; ++k) {
            const Shift& s = shifts[k];
            const int top = std::clamp(j + s.rows, 0, lastRow),
                      bottom = std::clamp(j + s.rows + 1, 0, lastRow);
            for (int c = 0; c < f.width; ++c) {
                const float from = mix(f.from.pixel(c, top)[k], f.from.pixel(c, bottom)[k], s.fy);
                const float to = mix(f.to.pixel(c, top)[k], f.to.pixel(c, bottom)[k], s.fy);
                line[c] = mix(from, to, p);
            }
            for (int i = 0; i < f.width; ++i) {
                const int left = std::clamp(i + s.columns, 0, lastColumn);
                const int right = std::clamp(i + s.columns + 1, 0, lastColumn);
                row[i][k] = mix(line[left], line[right], s.fx);
            }
        }
    });
}

} // namespace transitions::kernels
