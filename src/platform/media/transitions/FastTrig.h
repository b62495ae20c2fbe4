#pragma once

// Inverse trigonometric functions as plain branch-free float code, so that loops over a row
// inline and vectorise them. They agree with the C library to a few units in the last place (a
// few 1e-7 radians): where a kernel decides something by comparing an angle with a threshold, it
// must decide pixels that close to the threshold with the library instead.

#include "platform/media/transitions/Shading.h"

namespace transitions {

// atan on [0, 1], reduced to [0, tan(π/8)] around 0 or π/4, then a polynomial in t².
inline float atanUnit(float t) {
    constexpr float kTanPiOver8 = 0.414213562f;
    const bool upper = t > kTanPiOver8;
    const float x = upper ? (t - 1) / (t + 1) : t;
    const float z = x * x;
    const float poly =
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            x +
        x;
    return (upper ? kPi / 4 : 0.f) + poly;
}

// atan2(y, x) in (-π, π]; NaN at the origin.
inline float fastAtan2(float y, float x) {
    const float ax = std::abs(x), ay = std::abs(y);
    const float r = atanUnit(std::min(ax, ay) / std::max(ax, ay));
    const float octant = ay > ax ? kPi / 2 - r : r;
    const float half = x < 0 ? kPi - octant : octant;
    return y < 0 ? -half : half;
}

} // namespace transitions
