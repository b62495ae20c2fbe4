#include "reference/Kernels.h"

namespace reference_transitions::kernels {

void glitchDisplace(const Frame& f) {
    const float p = f.p;
    const float ease = exponentialInOut(p), settle = 1 - std::exp2(-10 * p);
    const float toGray = smoothstep(0, 0.5f, p), toSharp = 1 - smoothstep(0.5f, 1, p);
    shade(f, [&](int i, int j, float x, float y) {
        const Color from = f.from.pixel(i, j), to = f.to.pixel(i, j);
        // Each picture is displaced by the other one's red and green channels.
        const float k1 = 1 - ease;
        const Color toShifted =
            f.to.at(x + k1 * (0.231f - 0.37f * from[0]), y + k1 * (0.231f - 0.37f * from[1]));
        const Color fromShifted =
            f.from.at(x + settle * (0.165f - 0.17f * to[0]), y + settle * (0.165f - 0.17f * to[1]));
        const Color darker = fromShifted < toShifted ? fromShifted : toShifted;
        const Color doubled = gray(2 * luma601(darker));
        return mix(mix(from, doubled, toGray), mix(to, toShifted, toSharp), ease);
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

} // namespace reference_transitions::kernels
