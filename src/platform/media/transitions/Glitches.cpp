#include "platform/media/transitions/Kernels.h"

namespace transitions::kernels {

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
    shade(f, [&](int, int, float x, float y) {
        Color out = kBlack;
        for (int k = 0; k < 3; ++k) {
            const float u = x + kChannelFactor[k] * jx, v = y + kChannelFactor[k] * jy;
            out[k] = mix(f.from.at(u, v)[k], f.to.at(u, v)[k], p);
        }
        return out;
    });
}

} // namespace transitions::kernels
