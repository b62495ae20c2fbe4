#include "platform/media/transitions/FixedRows.h"

#include "platform/media/transitions/SpanVectors.h"

#include <cstring>
#include <limits>
#include <vector>

namespace transitions {

namespace {

constexpr float kTexelScale = 255.f * (1 << kTexelShift);

void sampleRowFixedScalar(const Picture& picture, const float* columns, const float* rows, int begin,
                          int count, int16_t* out) {
    for (int k = begin; k < count; ++k) {
        const Color c = picture.at(picture.columnSpan(columns[k]), picture.rowSpan(rows[k])) * kTexelScale;
        for (int channel = 0; channel < 4; ++channel)
            out[4 * k + channel] = int16_t(c[channel] + 0.5f);
    }
}

#if defined(__x86_64__)
inline long long pixelPair(const uint8_t* base, int offset) {
    long long bits;
    std::memcpy(&bits, base + offset, 8);
    return bits;
}

// Weights in [0, 1] as 15-bit fractions, each in both 16-bit halves of its 32-bit lane.
__attribute__((target("avx2"))) inline __m256i pairedWeights(__m256 weight) {
    const __m256i fixed = _mm256_cvtps_epi32(_mm256_mul_ps(weight, _mm256_set1_ps(float(kWeightOne - 1))));
    return _mm256_or_si256(fixed, _mm256_slli_epi32(fixed, 16));
}

// Eight pixels at a time. Each pixel's top and bottom pairs are widened to 16 bits into one 128-bit
// lane ([left, right] channels), interpolated vertically, then the right half against the left.
__attribute__((target("avx2"))) void sampleRowFixedAvx2(const Picture& picture, const float* columns,
                                                        const float* rows, int count, int16_t* out) {
    const uint8_t* base = picture.data();
    const __m256i stride = _mm256_set1_epi32(int(picture.stride()));
    alignas(32) int topOffsets[8], bottomOffsets[8];
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const PairColumns8 across = pairColumns8(_mm256_loadu_ps(columns + k), picture.lastColumn());
        const Spans8 down = spans8(_mm256_loadu_ps(rows + k), picture.lastRow());
        const __m256i left = _mm256_slli_epi32(across.left, 2);
        _mm256_store_si256(reinterpret_cast<__m256i*>(topOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.first, stride), left));
        _mm256_store_si256(reinterpret_cast<__m256i*>(bottomOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.second, stride), left));
        const __m256i horizontal = pairedWeights(across.weight), vertical = pairedWeights(down.weight);
        __m256i texels[4]; // pixels m and m + 1 in the low halves of the two lanes
        for (int m = 0; m < 8; m += 2) {
            const __m256i top = _mm256_cvtepu8_epi16(
                _mm_set_epi64x(pixelPair(base, topOffsets[m + 1]), pixelPair(base, topOffsets[m])));
            const __m256i bottom = _mm256_cvtepu8_epi16(
                _mm_set_epi64x(pixelPair(base, bottomOffsets[m + 1]), pixelPair(base, bottomOffsets[m])));
            const __m256i pick = _mm256_setr_epi32(m, m, m, m, m + 1, m + 1, m + 1, m + 1);
            const __m256i down2 = _mm256_permutevar8x32_epi32(vertical, pick);
            const __m256i across2 = _mm256_permutevar8x32_epi32(horizontal, pick);
            const __m256i upper = _mm256_slli_epi16(top, kTexelShift);
            const __m256i rowMix = _mm256_add_epi16(
                upper,
                _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(bottom, top), kTexelShift), down2));
            const __m256i right = _mm256_srli_si256(rowMix, 8);
            texels[m / 2] =
                _mm256_add_epi16(rowMix, _mm256_mulhrs_epi16(_mm256_sub_epi16(right, rowMix), across2));
        }
        // [p0 p2 | p1 p3] as 64-bit elements, put in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * k),
                            _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(texels[0], texels[1]), 0xD8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * k + 16),
                            _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(texels[2], texels[3]), 0xD8));
    }
    _mm256_zeroupper(); // the scalar tail below is SSE code
    sampleRowFixedScalar(picture, columns, rows, k, count, out);
}

// Four pixels at a time, each pixel's weight spread over its four channels; returns the pixels done.
__attribute__((target("avx2"))) int mixTexelsAvx2(const int16_t* a, const int16_t* b, const int32_t* weights,
                                                  int count, int16_t* out) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 8, 9, 8, 9, 8, 9,
                                            8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m128i largest = _mm_set1_epi32(kWeightOne - 1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four =
            _mm_min_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i)), largest);
        const __m256i weight = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(four), spread);
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 4 * i));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + 4 * i),
            _mm256_add_epi16(first, _mm256_mulhrs_epi16(_mm256_sub_epi16(second, first), weight)));
    }
    _mm256_zeroupper();
    return i;
}
#endif

} // namespace

void sampleRowFixed(const Picture& picture, const float* columns, const float* rows, int count, int16_t* out,
                    [[maybe_unused]] SimdPath path) {
#if defined(__x86_64__)
    // Byte offsets are 32-bit, and pixel pairs need two columns.
    const bool offsetsFit =
        (std::int64_t(picture.lastRow()) + 1) * picture.stride() <= std::numeric_limits<int32_t>::max();
    if (path == SimdPath::Avx2 && offsetsFit && picture.lastColumn() > 0)
        return sampleRowFixedAvx2(picture, columns, rows, count, out);
#endif
    sampleRowFixedScalar(picture, columns, rows, 0, count, out);
}

void texelsOf(const uint8_t* pixels, int count, int16_t* out, SimdPath path) {
    vectorised(path, [=] {
        for (int k = 0; k < 4 * count; ++k)
            out[k] = int16_t(pixels[k] << kTexelShift);
    });
}

void mixTexels(const int16_t* a, const int16_t* b, int32_t weight, int count, int16_t* out, SimdPath path) {
    vectorised(path, [=] {
        for (int k = 0; k < 4 * count; ++k)
            out[k] = int16_t(a[k] + (((int32_t(b[k]) - a[k]) * weight + (1 << 14)) >> 15));
    });
}

void mixTexels(const int16_t* a, const int16_t* b, const int32_t* weights, int count, int16_t* out,
               SimdPath path) {
    int i = 0;
#if defined(__x86_64__)
    if (path == SimdPath::Avx2) i = mixTexelsAvx2(a, b, weights, count, out);
#endif
    for (; i < count; ++i)
        for (int k = 4 * i; k < 4 * i + 4; ++k)
            out[k] = int16_t(a[k] + (((int32_t(b[k]) - a[k]) * weights[i] + (1 << 14)) >> 15));
}

void storeTexels(const int16_t* texels, int count, uint8_t* out) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: round, clamp to bytes with the saturating pack, make opaque.
    const __m128i half = _mm_set1_epi16(1 << (kTexelShift - 1)), opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        auto levels = [&](int offset) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 4 * i + offset));
            return _mm_srai_epi16(_mm_add_epi16(v, half), kTexelShift);
        };
        const __m128i bytes = _mm_or_si128(_mm_packus_epi16(levels(0), levels(8)), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), bytes);
    }
#endif
    for (; i < count; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            const int level = (texels[4 * i + channel] + (1 << (kTexelShift - 1))) >> kTexelShift;
            out[4 * i + channel] = uint8_t(std::clamp(level, 0, 255));
        }
        out[4 * i + 3] = 255;
    }
}

void copyOpaque(const uint8_t* pixels, int count, uint8_t* out) {
    std::memcpy(out, pixels, std::size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        out[4 * i + 3] = 255;
}

std::pair<int, int> copyPlainEnds(const uint8_t* from, const uint8_t* to, const int32_t* weights, int count,
                                  uint8_t* out) {
    auto copyIfPlain = [&](int i) {
        if (weights[i] != 0 && weights[i] != kWeightOne) return false;
        copyOpaque((weights[i] == 0 ? from : to) + 4 * i, 1, out + 4 * i);
        return true;
    };
    int first = 0, second = count;
    while (first < count && copyIfPlain(first))
        ++first;
    while (second > first && copyIfPlain(second - 1))
        --second;
    return {first, second};
}

int16_t* scratchTexels(int slot, int width) {
    thread_local std::vector<int16_t> rows[4];
    rows[slot].resize(std::size_t(width) * 4);
    return rows[slot].data();
}

int32_t* scratchWeights(int width) {
    thread_local std::vector<int32_t> weights;
    weights.resize(std::size_t(width));
    return weights.data();
}

} // namespace transitions
