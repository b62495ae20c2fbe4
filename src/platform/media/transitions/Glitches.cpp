#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/RowSampling.h"

namespace transitions::kernels {

void glitchDisplace(const Frame& f) {
    const float p = f.p;
    const float ease = exponentialInOut(p), settle = 1 - std::exp2(-10 * p);
    const float toGray = smoothstep(0, 0.5f, p), toSharp = 1 - smoothstep(0.5f, 1, p);
    const float k1 = 1 - ease, invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRows(f, [&](int j, float y, Color* row) {
        // Each picture is displaced by the other one's red and green channels: positions for the
        // row first, then the samples.
        float* toColumns = scratchRow(0, f.width);
        float* toRows = scratchRow(1, f.width);
        float* fromColumns = scratchRow(2, f.width);
        float* fromRows = scratchRow(3, f.width);
        vectorised(path, [&, k1, settle, y, invWidth, from = f.from.row(j), to = f.to.row(j),
                          pictures = f.from, count = f.width] {
            for (int i = 0; i < count; ++i) {
                const float x = (float(i) + 0.5f) * invWidth;
                toColumns[i] = pictures.columnPosition(x + k1 * (0.231f - 0.37f * from.at(i, 0)));
                toRows[i] = pictures.rowPosition(y + k1 * (0.231f - 0.37f * from.at(i, 1)));
                fromColumns[i] = pictures.columnPosition(x + settle * (0.165f - 0.17f * to.at(i, 0)));
                fromRows[i] = pictures.rowPosition(y + settle * (0.165f - 0.17f * to.at(i, 1)));
            }
        });
        Color* toShifted = scratchColors(0, f.width);
        Color* fromShifted = scratchColors(1, f.width);
        sampleRow(f.to, toColumns, toRows, f.width, toShifted, path);
        sampleRow(f.from, fromColumns, fromRows, f.width, fromShifted, path);
        for (int i = 0; i < f.width; ++i) {
            const Color from = f.from.pixel(i, j), to = f.to.pixel(i, j);
            const Color darker = fromShifted[i] < toShifted[i] ? fromShifted[i] : toShifted[i];
            const Color doubled = gray(2 * luma601(darker));
            row[i] = mix(mix(from, doubled, toGray), mix(to, toShifted[i], toSharp), ease);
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
