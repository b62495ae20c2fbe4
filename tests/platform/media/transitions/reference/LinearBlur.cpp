#include "reference/Kernels.h"

#include <vector>

namespace reference_transitions::kernels {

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

} // namespace reference_transitions::kernels
