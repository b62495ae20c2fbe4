/*
 * Blends the two pictures in place: a kernel gives shade a function that reads both at the same
 * pixel, so colours change but nothing moves. Values that depend only on progress are computed
 * once before the pixel loop.
 */
#include "reference/Kernels.h"

namespace reference_transitions::kernels {

void none(const Frame& f) {
    const Picture& shown = f.p < 0.5f ? f.from : f.to;
    shade(f, [&](int i, int j, float, float) { return shown.pixel(i, j); });
}

void burn(const Frame& f) {
    const float p = f.p;
    // The factor is 0 at both ends and peaks at 0.5 for p = 0.5, where the glow adds 0.45 to red.
    const Color glow = Color{0.9f, 0.4f, 0.2f, 0} * (2 * p * (1 - p));
    shade(f, [&](int i, int j, float, float) { return mix(f.from.pixel(i, j), f.to.pixel(i, j), p) + glow; });
}

void distance(const Frame& f) {
    const float p = f.p, weight = std::pow(p, 5.f);
    shade(f, [&](int i, int j, float, float) {
        const Color from = f.from.pixel(i, j), to = f.to.pixel(i, j);
        const Color d = from - to;
        // The nested calls give the distance over red, green and blue, leaving alpha out. Similar
        // pixels switch to the new picture first.
        const float separation = length(length(d[0], d[1]), d[2]);
        return mix(separation <= p ? to : from, to, weight);
    });
}

namespace {
// Crossfade in which each picture is first mixed with `towards(picture)`; the old picture leaves
// it for the mix over [0, 1 - phase], the new one arrives from it over [phase, 1].
template <class Towards> void fadeThrough(const Frame& f, float phase, Towards towards) {
    const float p = f.p;
    // With phase 0.4 both weights are about 0.07 at p = 0.5, so the middle is almost entirely the
    // towards colour.
    const float fromWeight = 1 - smoothstep(0, 1 - phase, p), toWeight = smoothstep(phase, 1, p);
    shade(f, [&](int i, int j, float, float) {
        const Color from = f.from.pixel(i, j), to = f.to.pixel(i, j);
        return mix(mix(towards(from), from, fromWeight), mix(towards(to), to, toWeight), p);
    });
}
} // namespace

void fadeColor(const Frame& f) {
    fadeThrough(f, 0.4f, [](Color) { return kBlack; });
}

void fadeGray(const Frame& f) {
    fadeThrough(f, 0.3f, [](Color c) { return gray(luma709(c)); });
}

void fade(const Frame& f) {
    shade(f, [&](int i, int j, float, float) { return mix(f.from.pixel(i, j), f.to.pixel(i, j), f.p); });
}

} // namespace reference_transitions::kernels
