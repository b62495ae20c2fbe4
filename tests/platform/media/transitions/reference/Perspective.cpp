#include "reference/Kernels.h"

namespace reference_transitions::kernels {

namespace {
constexpr float kReflection = 0.4f;

// The faint mirror image on the black floor below a face whose texture column is `a` and whose
// (negative) texture row at this pixel is `b`; `gap` is the space between face and floor.
Color floorReflection(const Picture& face, float a, float b, float gap) {
    const float mirrored = -1.2f * b - gap;
    if (mirrored > 0 && mirrored < 1) return face.at(a, mirrored) * (kReflection * (1 - mirrored));
    return kBlack;
}
} // namespace

void cube(const Frame& f) {
    constexpr float kPerspective = 0.7f, kUnzoom = 0.3f, kFloatingGap = 0.03f;
    const float p = f.p;
    const float unzoom = kUnzoom * 2 * (0.5f - std::abs(0.5f - p));
    const float fromShrink = (1 - kPerspective) * p, toShrink = (1 - kPerspective) * (1 - p * p);
    shade(f, [&](int, int, float x, float y) {
        const float px = (1 + unzoom) * x - unzoom / 2, py = (1 + unzoom) * y - unzoom / 2;
        // The old face spans [p, 1] and narrows to the right; the new one spans [0, p] and
        // narrows to the left.
        const float aFrom = (px - p) / (1 - p);
        const float bFrom = 0.5f + (py - 0.5f) / (1 - fromShrink * aFrom);
        if (insideOpen(aFrom, bFrom)) return f.from.at(aFrom, bFrom);
        const float aTo = px / p;
        const float bTo = 0.5f + (py - 0.5f) / (1 - toShrink * (1 - aTo));
        if (insideOpen(aTo, bTo)) return f.to.at(aTo, bTo);
        if (aFrom > 0 && aFrom < 1) return floorReflection(f.from, aFrom, bFrom, kFloatingGap);
        if (aTo > 0 && aTo < 1) return floorReflection(f.to, aTo, bTo, kFloatingGap);
        return kBlack;
    });
}

void doorway(const Frame& f) {
    constexpr float kPerspective = 0.4f, kDepth = 3, kFloorGap = 0.02f;
    const float p = f.p;
    const float distance = mix(1, kDepth, 1 - p);
    shade(f, [&](int, int, float x, float y) {
        const float panel = 2 * std::abs(x - 0.5f) - p;
        if (panel > 0) {
            // The panels slide apart and their inner edges grow taller.
            const float xf = x > 0.5f ? x - p / 2 : x + p / 2;
            const float k = 1 / (1 + kPerspective * p * (1 - panel));
            const float yf = k * y + k * (1 - k) / 2;
            if (insideOpen(xf, yf)) return f.from.at(xf, yf);
        }
        const float xt = 0.5f + (x - 0.5f) * distance, yt = 0.5f + (y - 0.5f) * distance;
        if (insideOpen(xt, yt)) return f.to.at(xt, yt);
        return xt > 0 && xt < 1 ? floorReflection(f.to, xt, yt, kFloorGap) : kBlack;
    });
}

} // namespace reference_transitions::kernels
