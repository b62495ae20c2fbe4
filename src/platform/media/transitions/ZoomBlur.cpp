#include "platform/media/transitions/Hash.h"
#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/PixelPairs.h"

#include <limits>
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
// Byte c of every pixel word as the low byte of its 32-bit lane (index -1: a zero byte).
__attribute__((target("avx2"))) inline __m256i byteOfEveryWord(char c) {
    const __m128i lane = _mm_setr_epi8(c, -1, -1, -1, char(c + 4), -1, -1, -1, char(c + 8), -1, -1, -1,
                                       char(c + 12), -1, -1, -1);
    return _mm256_broadcastsi128_si256(lane);
}

// Eight pixels at a time, all their taps in turn, the sums kept in registers. Each tap's bilinear
// and ray weights are folded into one weight per corner; each row's two corners are loaded as one
// pixel pair.
__attribute__((target("avx2,fma"))) void accumulateTapsAvx2(const Blend& blend, const RowTaps& row) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(blend.words.data());
    const __m256i stride = _mm256_set1_epi32(blend.stride * 4);
    const __m256 invSpan = _mm256_set1_ps(1 / kSpan), four = _mm256_set1_ps(4), unit = _mm256_set1_ps(1);
    const __m256 rowY = _mm256_set1_ps(row.y), stepY = _mm256_set1_ps(row.stepY);
    const __m256i channelOf[3] = {byteOfEveryWord(0), byteOfEveryWord(1), byteOfEveryWord(2)};
    alignas(32) int topOffsets[kLanes], bottomOffsets[kLanes];
    for (int k = 0; k < row.count; k += kLanes) {
        const __m256 jitters = _mm256_loadu_ps(row.jitters + k);
        const __m256 baseX = _mm256_loadu_ps(row.baseX + k), stepX = _mm256_loadu_ps(row.stepX + k);
        __m256 sums[3] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
        __m256 weights = _mm256_setzero_ps();
        for (int t = 0; t < kTaps; ++t) {
            const __m256 q = _mm256_add_ps(_mm256_set1_ps(float(t)), jitters);
            const __m256 s = _mm256_mul_ps(q, invSpan);
            const __m256 weight = _mm256_mul_ps(_mm256_mul_ps(four, s), _mm256_sub_ps(unit, s));
            const __m256 x = _mm256_fmadd_ps(q, stepX, baseX), y = _mm256_fmadd_ps(q, stepY, rowY);
            const __m256i x0 = _mm256_cvttps_epi32(x), y0 = _mm256_cvttps_epi32(y);
            const __m256 fx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(x0)),
                         fy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(y0));
            const __m256i topLeft =
                _mm256_add_epi32(_mm256_mullo_epi32(y0, stride), _mm256_slli_epi32(x0, 2));
            _mm256_store_si256(reinterpret_cast<__m256i*>(topOffsets), topLeft);
            _mm256_store_si256(reinterpret_cast<__m256i*>(bottomOffsets), _mm256_add_epi32(topLeft, stride));
            const __m256i topLow = pairsAt(base, topOffsets), topHigh = pairsAt(base, topOffsets + 4);
            const __m256i bottomLow = pairsAt(base, bottomOffsets),
                          bottomHigh = pairsAt(base, bottomOffsets + 4);
            const PairHalves top = pairHalves(topLow, topHigh), bottom = pairHalves(bottomLow, bottomHigh);
            const __m256i corners[4] = {top.left, top.right, bottom.left, bottom.right};
            const __m256 lower = _mm256_mul_ps(weight, fy), upper = _mm256_sub_ps(weight, lower);
            const __m256 topRight = _mm256_mul_ps(upper, fx), bottomRight = _mm256_mul_ps(lower, fx);
            const __m256 cornerWeights[4] = {_mm256_sub_ps(upper, topRight), topRight,
                                             _mm256_sub_ps(lower, bottomRight), bottomRight};
            for (int channel = 0; channel < 3; ++channel)
                for (int corner = 0; corner < 4; ++corner) {
                    const __m256 value =
                        _mm256_cvtepi32_ps(_mm256_shuffle_epi8(corners[corner], channelOf[channel]));
                    sums[channel] = _mm256_fmadd_ps(cornerWeights[corner], value, sums[channel]);
                }
            weights = _mm256_add_ps(weights, weight);
        }
        _mm256_storeu_ps(row.red + k, sums[0]);
        _mm256_storeu_ps(row.green + k, sums[1]);
        _mm256_storeu_ps(row.blue + k, sums[2]);
        _mm256_storeu_ps(row.weights + k, weights);
    }
    _mm256_zeroupper();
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
    // The vector path addresses the blend with 32-bit byte offsets.
    const bool offsetsFit = blend.words.size() * 4 <= std::size_t(std::numeric_limits<int32_t>::max());
    const auto accumulate =
        simdPath() == SimdPath::Avx2 && hasFma() && offsetsFit ? accumulateTapsAvx2 : accumulateTaps;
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
