/*
 * Moves the old picture out of the frame, or turns or shrinks it, to reveal the new one. Kernels
 * work out the positions for the current progress first, then shade asks for a colour per pixel
 * and the lambda decides which picture covers it. Here y grows upwards, so adding to y samples
 * higher up and makes a picture appear lower.
 */
#include "reference/Hash.h"
#include "reference/Kernels.h"

#include <vector>

namespace reference_transitions::kernels {

void bounce(const Frame& f) {
    constexpr float kShadowOpacity = 0.6f, kShadowHeight = 0.075f, kBounces = 3;
    const float p = f.p;
    // Height of the old picture's top edge.
    const float edge = std::abs(std::cos(kBounces * kPi * p)) * (1 - std::sin(kPi * p / 2));
    // Without this fade the bottom strip would still be darkened at p = 1, when the edge has come
    // to rest at 0.
    const float shadowFade = 1 - smoothstep(0.95f, 1, p);
    shade(f, [&](int i, int j, float, float y) {
        const float d = y - edge;
        if (d <= 0) return f.from.alongColumn(i, y + 1 - edge);
        const Color to = f.to.pixel(i, j);
        if (d > kShadowHeight) return to;
        // Brightness rises from 0.4 at the edge to 1 at kShadowHeight, so the shadow ends without
        // a visible step.
        return to * (1 - kShadowOpacity * (1 - d / kShadowHeight) * shadowFade);
    });
}

namespace {
// Pushes the old picture down and out while the new one follows it in from the top edge;
// `amount` is how far the pictures have moved, in picture heights.
void pushFromTop(const Frame& f, float amount) {
    shade(f, [&](int i, int, float, float y) {
        // With amount 0.25, y = 0.9 gives v = 1.15, past the top of the old picture, so the new
        // one is read at 0.15.
        const float v = y + amount;
        return v <= 1 ? f.from.alongColumn(i, v) : f.to.alongColumn(i, v - floorFast(v));
    });
}
} // namespace

void directional(const Frame& f) {
    pushFromTop(f, f.p);
}

void easing(const Frame& f) {
    // Starts fast and slows down: p = 0.5 has already moved about 0.87, while 0 and 1 stay fixed.
    pushFromTop(f, std::sqrt(f.p * (2 - f.p)));
}

void doomScreen(const Frame& f) {
    constexpr int kBars = 30;
    constexpr float kAmplitude = 2, kNoise = 0.1f, kFrequency = 0.5f, kDrip = 0.5f;
    constexpr uint32_t kSalt = 0x646f6f6d;
    // Distance each strip has fallen, in picture heights.
    float fallen[kBars];
    for (int k = 0; k < kBars; ++k) {
        const float psi = 0.1f * kFrequency * kBars * float(k);
        const float wave =
            0.5f + 0.5f * std::cos(0.5f * psi) * std::cos(0.13f * psi) * std::sin(0.3f * (psi + 10));
        const float drip = kDrip * std::sin(kPi * float(k) / (kBars - 1));
        const float position = mix(wave, hash01(kSalt, uint32_t(k)), kNoise) + drip;
        // Wave, hash and drip are not negative, so a strip falls at least p and has left the frame
        // at p = 1.
        fallen[k] = f.p * (1 + kAmplitude * position);
    }
    shade(f, [&](int i, int j, float x, float y) {
        const float v = y + fallen[std::min(kBars - 1, int(kBars * x))];
        return v < 1 ? f.from.alongColumn(i, v) : f.to.pixel(i, j);
    });
}

void gridFlip(const Frame& f) {
    constexpr int kTiles = 4;
    constexpr float kPause = 0.1f, kDivider = 0.05f, kRandomness = 0.1f;
    constexpr uint32_t kSalt = 0x67726964;
    const float p = f.p;
    // Divider opacity while they fade in or out; the tiles themselves stay still then.
    const bool fading = p < kPause || p >= 1 - kPause;
    const Picture& still = p < kPause ? f.from : f.to;
    const float dividerAlpha = p < kPause ? 1 - p / kPause : (p - (1 - kPause)) / kPause;
    // Stretches the time between the pauses to 0–1, so p = 0.1 gives 0 and p = 0.9 gives 1.
    const float t = (p - kPause) / (1 - 2 * kPause);
    float flip[kTiles][kTiles];
    for (int cx = 0; cx < kTiles; ++cx)
        for (int cy = 0; cy < kTiles; ++cy)
            flip[cx][cy] = smoothstep(0, 1 - (hash01(kSalt, uint32_t(cx), uint32_t(cy)) - kRandomness), t);
    shade(f, [&](int i, int j, float x, float y) {
        const int cx = std::min(kTiles - 1, int(kTiles * x)), cy = std::min(kTiles - 1, int(kTiles * y));
        const float u = kTiles * x - float(cx), v = kTiles * y - float(cy);
        const bool onDivider = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) < kDivider;
        if (fading) return onDivider ? mix(kBlack, still.pixel(i, j), dividerAlpha) : still.pixel(i, j);
        if (onDivider) return kBlack;
        // The tile is full width at kappa 0, edge-on at 0.5 and full again at 1. The test below
        // also keeps the division by halfWidth away from zero.
        const float kappa = flip[cx][cy], halfWidth = std::abs(kappa - 0.5f);
        if (halfWidth <= 0 || std::abs(u - 0.5f) > halfWidth) return kBlack;
        const float xs = (float(cx) + 0.5f + (u - 0.5f) * 0.5f / halfWidth) / kTiles;
        return (kappa <= 0.5f ? f.from : f.to).at(xs, y);
    });
}

void leftRight(const Frame& f) {
    const float p = f.p, shrink = 1 + 0.4f * p;
    shade(f, [&](int, int, float x, float y) {
        // The new picture is tested first, so it covers the old one, which shrinks towards the
        // centre and darkens.
        const float slid = x - (1 - p);
        if (insideOpen(slid, y)) return f.to.at(slid, y);
        const float qx = 0.5f + (x - 0.5f) * shrink, qy = 0.5f + (y - 0.5f) * shrink;
        return insideOpen(qx, qy) ? f.from.at(qx, qy) * (1 - p) : kBlack;
    });
}

} // namespace reference_transitions::kernels
