#include "platform/media/transitions/Hash.h"
#include "platform/media/transitions/Kernels.h"

#include <vector>

namespace transitions::kernels {

namespace {

// A float picture with one extra replicated column and row, so that bilinear taps inside the
// picture never need clamping. Reused across frames by each calling thread.
struct PaddedBlend {
    std::vector<Color> pixels;
    int stride = 0;

    // Fills with mix(from, to, t).
    void build(const Frame& f, float t) {
        stride = f.width + 1;
        pixels.resize(std::size_t(stride) * std::size_t(f.height + 1));
        parallelRows(f.height + 1, [&](int begin, int end) {
            for (int j = begin; j < end; ++j) {
                const int source = std::min(j, f.height - 1);
                Color* row = pixels.data() + std::ptrdiff_t(j) * stride;
                for (int i = 0; i < f.width; ++i)
                    row[i] = mix(f.from.pixel(i, source), f.to.pixel(i, source), t);
                row[f.width] = row[f.width - 1];
            }
        });
    }

    // Bilinear sample at pixel position (x, y) with 0 <= x <= width - 1, 0 <= y <= height - 1.
    Color at(float x, float y) const {
        const int x0 = int(x), y0 = int(y);
        const float fx = x - float(x0), fy = y - float(y0);
        const Color* top = pixels.data() + std::ptrdiff_t(y0) * stride + x0;
        const Color* bottom = top + stride;
        return mix(mix(top[0], top[1], fx), mix(bottom[0], bottom[1], fx), fy);
    }
};

} // namespace

void zoom(const Frame& f) {
    constexpr int kTaps = 41;
    constexpr float kStrength = 0.4f, kSpan = kTaps - 1;
    constexpr uint32_t kSalt = 0x7a6f6f6d;
    const float p = f.p;
    const float amount = kStrength / 2 * (1 - std::cos(2 * kPi * p));
    // The blend of both pictures is built once; all taps sample it.
    thread_local PaddedBlend storage;
    PaddedBlend& blend = storage; // the caller's buffer, also inside the pool's threads
    blend.build(f, exponentialInOut(p));
    if (amount < 1e-6f) {
        shade(f, [&](int i, int j, float, float) { return blend.at(float(i), float(j)); });
        return;
    }
    // Blur centre in pixel coordinates, travelling along the horizontal mid-line. Tap t of pixel
    // (i, j) lies at (i, j) + (t + jitter)·step towards the centre.
    const float centreX = (0.25f + 0.5f * p) * float(f.width) - 0.5f, centreY = 0.5f * float(f.height) - 0.5f;
    std::vector<float> stepX(std::size_t(f.width));
    for (int i = 0; i < f.width; ++i)
        stepX[std::size_t(i)] = (centreX - float(i)) * amount / kSpan;
    parallelRows(f.height, [&](int begin, int end) {
        // Tap by tap over a whole row: each pass reads a few neighbouring rows of the blend in
        // order, which keeps the reads in cache.
        thread_local std::vector<float> jitters, weights;
        thread_local std::vector<Color> sums;
        jitters.resize(std::size_t(f.width));
        weights.resize(std::size_t(f.width));
        sums.resize(std::size_t(f.width));
        for (int j = begin; j < end; ++j) {
            const float stepY = (centreY - float(j)) * amount / kSpan;
            for (int i = 0; i < f.width; ++i) {
                // A per-pixel jitter of the tap positions hides the fixed tap count.
                jitters[std::size_t(i)] = hash01(kSalt, uint32_t(i), uint32_t(j));
                weights[std::size_t(i)] = 0;
                sums[std::size_t(i)] = Color{0, 0, 0, 0};
            }
            for (int t = 0; t < kTaps; ++t) {
                for (int i = 0; i < f.width; ++i) {
                    const float q = float(t) + jitters[std::size_t(i)];
                    const float weight = 4 * (q / kSpan) * (1 - q / kSpan);
                    sums[std::size_t(i)] +=
                        weight * blend.at(float(i) + q * stepX[std::size_t(i)], float(j) + q * stepY);
                    weights[std::size_t(i)] += weight;
                }
            }
            for (int i = 0; i < f.width; ++i)
                sums[std::size_t(i)] /= weights[std::size_t(i)];
            storeRow(sums.data(), f.width, f.out.data + std::ptrdiff_t(j) * f.out.stride);
        }
    });
}

namespace {

struct Tap {
    int offset;
    float weight;
};

// The six-tap box of the linear blur along one axis as whole-pixel taps: each tap at
// fractional offset spread·g (g = k/6 - 1/2) splits linearly between its two neighbours.
std::vector<Tap> boxTaps(float spread) {
    constexpr int kPasses = 6;
    std::vector<Tap> taps;
    for (int k = 0; k < kPasses; ++k) {
        const float offset = spread * (float(k) / kPasses - 0.5f);
        const float base = std::floor(offset), fraction = offset - base;
        taps.push_back({int(base), (1 - fraction) / kPasses});
        taps.push_back({int(base) + 1, fraction / kPasses});
    }
    return taps;
}

} // namespace

void linearBlur(const Frame& f) {
    constexpr float kIntensity = 0.1f;
    const float p = f.p, radius = kIntensity * (0.5f - std::abs(0.5f - p));
    const int width = f.width, height = f.height;
    // The box blur is linear and the same for both pictures, and its tap grid is a product of two
    // 1-D sets with per-axis clamping: blur the blend once, horizontally then vertically.
    const std::vector<Tap> across = boxTaps(radius * float(width));
    const std::vector<Tap> down = boxTaps(-radius * float(height));
    int reachLeft = 0, reachRight = 0;
    for (const Tap& tap : across) {
        reachLeft = std::max(reachLeft, -tap.offset);
        reachRight = std::max(reachRight, tap.offset);
    }
    thread_local std::vector<Color> storage;
    std::vector<Color>& horizontal = storage; // the caller's buffer, also inside the pool's threads
    horizontal.resize(std::size_t(width) * std::size_t(height));
    parallelRows(height, [&](int begin, int end) {
        std::vector<Color> padded(std::size_t(reachLeft + width + reachRight));
        for (int j = begin; j < end; ++j) {
            for (int i = -reachLeft; i < width + reachRight; ++i) {
                const int source = std::clamp(i, 0, width - 1);
                padded[std::size_t(i + reachLeft)] = mix(f.from.pixel(source, j), f.to.pixel(source, j), p);
            }
            Color* out = horizontal.data() + std::ptrdiff_t(j) * width;
            const Color* centre = padded.data() + reachLeft;
            for (int i = 0; i < width; ++i) {
                Color sum{0, 0, 0, 0};
                for (const Tap& tap : across)
                    sum += tap.weight * centre[i + tap.offset];
                out[i] = sum;
            }
        }
    });
    parallelRows(height, [&](int begin, int end) {
        std::vector<const Color*> sources(down.size());
        for (int j = begin; j < end; ++j) {
            for (std::size_t n = 0; n < down.size(); ++n)
                sources[n] =
                    horizontal.data() + std::ptrdiff_t(std::clamp(j + down[n].offset, 0, height - 1)) * width;
            uint8_t* row = f.out.data + std::ptrdiff_t(j) * f.out.stride;
            for (int i = 0; i < width; ++i) {
                Color sum{0, 0, 0, 0};
                for (std::size_t n = 0; n < down.size(); ++n)
                    sum += down[n].weight * sources[n][i];
                store(row + 4 * i, sum);
            }
        }
    });
}

} // namespace transitions::kernels
