#include "platform/media/transitions/Hash.h"
#include "platform/media/transitions/Kernels.h"

#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace transitions::kernels {

namespace {

constexpr int kTaps = 41;
constexpr float kSpan = kTaps - 1;
constexpr int kLanes = 8;

// The blend of both pictures as 8-bit RGBA words with one replicated extra column and row, so
// that bilinear taps inside the picture never need clamping. Built once per frame.
struct Blend {
    std::vector<uint32_t> words;
    int stride = 0;

    void build(const Frame& f, float t) {
        stride = f.width + 1;
        words.resize(std::size_t(stride) * std::size_t(f.height + 1));
        parallelRows(f.height + 1, [&](int begin, int end) {
            thread_local std::vector<Color> colors;
            colors.resize(std::size_t(f.width));
            for (int j = begin; j < end; ++j) {
                const int source = std::min(j, f.height - 1);
                for (int i = 0; i < f.width; ++i)
                    colors[std::size_t(i)] = mix(f.from.pixel(i, source), f.to.pixel(i, source), t);
                uint32_t* row = words.data() + std::ptrdiff_t(j) * stride;
                storeRow(colors.data(), f.width, reinterpret_cast<uint8_t*>(row));
                row[f.width] = row[f.width - 1];
            }
        });
    }
};

// One output row's taps: pixel k's tap t lies at (baseX[k], y) + (t + jitters[k])·(stepX[k], stepY).
// Arrays hold a multiple of kLanes entries; the extra ones point at a valid pixel.
struct RowTaps {
    const float* jitters;
    const float* baseX;
    const float* stepX;
    float y, stepY;
    int count;
    float *red, *green, *blue, *weights;
};

inline float tapWeight(float q) {
    return 4 * (q / kSpan) * (1 - q / kSpan);
}

void accumulateTaps(const Blend& blend, const RowTaps& row) {
    for (int t = 0; t < kTaps; ++t)
        for (int k = 0; k < row.count; ++k) {
            const float q = float(t) + row.jitters[k];
            const float weight = tapWeight(q);
            const float x = row.baseX[k] + q * row.stepX[k], y = row.y + q * row.stepY;
            const int x0 = int(x), y0 = int(y);
            const float fx = x - float(x0), fy = y - float(y0);
            const uint32_t* top = blend.words.data() + std::ptrdiff_t(y0) * blend.stride + x0;
            const uint32_t* bottom = top + blend.stride;
            auto raw = [](const uint32_t* word) { return unpackRaw(reinterpret_cast<const uint8_t*>(word)); };
            const Color c = mix(mix(raw(top), raw(top + 1), fx), mix(raw(bottom), raw(bottom + 1), fx), fy);
            row.red[k] += weight * c[0];
            row.green[k] += weight * c[1];
            row.blue[k] += weight * c[2];
            row.weights[k] += weight;
        }
}

#if defined(__x86_64__)
// Pixel pairs (index, index + 1) for eight indices: lanes 0-3 and 4-7 each hold four pairs.
struct PixelPairs {
    __m256i low, high;
};

__attribute__((target("avx2"))) inline PixelPairs pairs(const long long* base, __m256i indices) {
    return {_mm256_i32gather_epi64(base, _mm256_castsi256_si128(indices), 4),
            _mm256_i32gather_epi64(base, _mm256_extracti128_si256(indices, 1), 4)};
}

// Sorts each half into [first pixels of the pairs | second pixels], then joins the halves.
__attribute__((target("avx2"))) inline __m256i splitPairs(PixelPairs p, int select) {
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i low = _mm256_permutevar8x32_epi32(p.low, order),
                  high = _mm256_permutevar8x32_epi32(p.high, order);
    return select == 0 ? _mm256_permute2x128_si256(low, high, 0x20)
                       : _mm256_permute2x128_si256(low, high, 0x31);
}

__attribute__((target("avx2"))) inline __m256i leftOfPairs(PixelPairs p) {
    return splitPairs(p, 0);
}
__attribute__((target("avx2"))) inline __m256i rightOfPairs(PixelPairs p) {
    return splitPairs(p, 1);
}

// The same accumulation eight pixels at a time, the four corners fetched with gathers.
__attribute__((target("avx2,fma"))) void accumulateTapsAvx2(const Blend& blend, const RowTaps& row) {
    const long long* base = reinterpret_cast<const long long*>(blend.words.data());
    const __m256i stride = _mm256_set1_epi32(blend.stride);
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256 invSpan = _mm256_set1_ps(1 / kSpan), four = _mm256_set1_ps(4), unit = _mm256_set1_ps(1);
    for (int t = 0; t < kTaps; ++t) {
        const __m256 tap = _mm256_set1_ps(float(t));
        for (int k = 0; k < row.count; k += kLanes) {
            const __m256 q = _mm256_add_ps(tap, _mm256_loadu_ps(row.jitters + k));
            const __m256 s = _mm256_mul_ps(q, invSpan);
            const __m256 weight = _mm256_mul_ps(_mm256_mul_ps(four, s), _mm256_sub_ps(unit, s));
            const __m256 x =
                _mm256_fmadd_ps(q, _mm256_loadu_ps(row.stepX + k), _mm256_loadu_ps(row.baseX + k));
            const __m256 y = _mm256_fmadd_ps(q, _mm256_set1_ps(row.stepY), _mm256_set1_ps(row.y));
            const __m256i x0 = _mm256_cvttps_epi32(x), y0 = _mm256_cvttps_epi32(y);
            const __m256 fx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(x0)),
                         fy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(y0));
            const __m256i topLeft = _mm256_add_epi32(_mm256_mullo_epi32(y0, stride), x0);
            const __m256i bottomLeft = _mm256_add_epi32(topLeft, stride);
            // Each 64-bit gather fetches a pixel and its right neighbour together.
            const PixelPairs top = pairs(base, topLeft), bottom = pairs(base, bottomLeft);
            const __m256i corners[4] = {leftOfPairs(top), rightOfPairs(top), leftOfPairs(bottom),
                                        rightOfPairs(bottom)};
            float* sums[3] = {row.red, row.green, row.blue};
            for (int channel = 0; channel < 3; ++channel) {
                __m256 v[4];
                for (int corner = 0; corner < 4; ++corner)
                    v[corner] = _mm256_cvtepi32_ps(
                        _mm256_and_si256(_mm256_srli_epi32(corners[corner], 8 * channel), byteMask));
                const __m256 top = _mm256_fmadd_ps(fx, _mm256_sub_ps(v[1], v[0]), v[0]);
                const __m256 bottom = _mm256_fmadd_ps(fx, _mm256_sub_ps(v[3], v[2]), v[2]);
                const __m256 value = _mm256_fmadd_ps(fy, _mm256_sub_ps(bottom, top), top);
                _mm256_storeu_ps(sums[channel] + k,
                                 _mm256_fmadd_ps(weight, value, _mm256_loadu_ps(sums[channel] + k)));
            }
            _mm256_storeu_ps(row.weights + k, _mm256_add_ps(weight, _mm256_loadu_ps(row.weights + k)));
        }
    }
}

bool hasFma() {
    static const bool available = __builtin_cpu_supports("fma");
    return available;
}
#endif

} // namespace

void zoom(const Frame& f) {
    constexpr float kStrength = 0.4f;
    constexpr uint32_t kSalt = 0x7a6f6f6d;
    const float p = f.p;
    const float amount = kStrength / 2 * (1 - std::cos(2 * kPi * p));
    // The blend of both pictures is built once; all taps sample it.
    thread_local Blend storage;
    Blend& blend = storage; // the caller's buffer, also inside the pool's threads
    blend.build(f, exponentialInOut(p));
    if (amount < 1e-6f) { // the taps collapse onto the pixel: the blend itself
        parallelRows(f.height, [&](int begin, int end) {
            for (int j = begin; j < end; ++j)
                std::memcpy(f.out.data + std::ptrdiff_t(j) * f.out.stride,
                            blend.words.data() + std::ptrdiff_t(j) * blend.stride, std::size_t(f.width) * 4);
        });
        return;
    }
    // Blur centre in pixel coordinates, travelling along the horizontal mid-line.
    const float centreX = (0.25f + 0.5f * p) * float(f.width) - 0.5f, centreY = 0.5f * float(f.height) - 0.5f;
    const int count = (f.width + kLanes - 1) / kLanes * kLanes;
    std::vector<float> baseX(static_cast<std::size_t>(count)), stepX(static_cast<std::size_t>(count), 0.f);
    for (int k = 0; k < count; ++k) {
        baseX[std::size_t(k)] = float(std::min(k, f.width - 1));
        if (k < f.width) stepX[std::size_t(k)] = (centreX - float(k)) * amount / kSpan;
    }
#if defined(__x86_64__)
    const auto accumulate = simdPath() == SimdPath::Avx2 && hasFma() ? accumulateTapsAvx2 : accumulateTaps;
#else
    const auto accumulate = accumulateTaps;
#endif
    shadeRows(f, [&](int j, float, Color* out) {
        thread_local std::vector<float> scratch;
        scratch.resize(std::size_t(5 * count));
        float* jitters = scratch.data();
        RowTaps row{jitters,
                    baseX.data(),
                    stepX.data(),
                    float(j),
                    (centreY - float(j)) * amount / kSpan,
                    count,
                    jitters + count,
                    jitters + 2 * count,
                    jitters + 3 * count,
                    jitters + 4 * count};
        std::fill(scratch.begin() + count, scratch.end(), 0.f);
        // A per-pixel jitter of the tap positions hides the fixed tap count.
        for (int k = 0; k < count; ++k)
            jitters[k] = hash01(kSalt, uint32_t(k), uint32_t(j));
        accumulate(blend, row);
        for (int i = 0; i < f.width; ++i)
            out[i] = Color{row.red[i], row.green[i], row.blue[i], 0} / (255 * row.weights[i]);
    });
}

} // namespace transitions::kernels
