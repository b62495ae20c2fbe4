/*
 * Copies, fills or blends one run of a row of four-byte pixels. blendRow() gives the run to the
 * AVX2 loop when the path asks for it, and the one-pixel loop finishes from the first column left
 * over. Both loops must keep the same arithmetic, or a pixel's value would depend on the path and
 * on its place in the run. Columns count from the start of the row in every pointer, weights
 * included.
 */
#include "platform/media/transitions/RowBlend.h"

#include "platform/media/transitions/Shading.h"

#include <cstring>

namespace transitions {

void copyOpaque(const uint8_t* row, Span span, uint8_t* out) {
    if (span.end > span.begin) copyOpaque(row + 4 * span.begin, span.end - span.begin, out + 4 * span.begin);
}

void fillRow(const uint8_t* pixel, Span span, uint8_t* out) {
    for (int i = span.begin; i < span.end; ++i)
        std::memcpy(out + 4 * i, pixel, 4);
}

namespace {
// One pixel at a time in four lanes, through the shading helpers themselves.
void blendPixels(const uint8_t* from, const uint8_t* to, const float* weights, int begin, int end,
                 uint8_t* out) {
    for (int i = begin; i < end; ++i)
        store(out + 4 * i, mix(unpack(from + 4 * i), unpack(to + 4 * i), weights[i]));
}

#if defined(__x86_64__)
// Two pixels' bytes as floats in [0, 1], as unpack() gives them.
__attribute__((target("avx2"))) inline __m256 unpackPair(const uint8_t* pixels) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)), _mm256_set1_ps(1.f / 255));
}

// Two pixels at a time in eight lanes, with the same arithmetic; returns the first pixel not done.
__attribute__((target("avx2"))) int blendPixelPairs(const uint8_t* from, const uint8_t* to,
                                                    const float* weights, int begin, int end, uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1);
    const __m256 levels = _mm256_set1_ps(255), half = _mm256_set1_ps(0.5f);
    const __m256i eachPixel = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    int i = begin;
    // Stops before a lone last pixel, so nothing past the span is read or written: for columns 3
    // to 8 it does 3-4 and 5-6 and returns 7.
    for (; i + 2 <= end; i += 2) {
        const __m256 a = unpackPair(from + 4 * i), b = unpackPair(to + 4 * i);
        const __m128 pair = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i)));
        // Repeats the two weights as w0 four times, then w1 four times, to match the channels of
        // the two pixels.
        const __m256 weight = _mm256_permutevar8x32_ps(_mm256_castps128_ps256(pair), eachPixel);
        __m256 v = _mm256_add_ps(a, _mm256_mul_ps(weight, _mm256_sub_ps(b, a)));
        v = _mm256_min_ps(_mm256_max_ps(v, zero), one); // as clamp01: NaN becomes 0
        // The conversion truncates, so adding a half first rounds to nearest: 0.25 gives 63.75 +
        // 0.5 = 64.25, stored as 64.
        const __m256i n = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, levels), half));
        const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(n), _mm256_extracti128_si256(n, 1));
        // The blended alpha is overwritten here, whatever the inputs held.
        const __m128i bytes = _mm_or_si128(_mm_packus_epi16(words, words), alpha);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), bytes);
    }
    _mm256_zeroupper();
    return i;
}
#endif
} // namespace

void blendRow(SimdPath path, const uint8_t* from, const uint8_t* to, const float* weights, Span span,
              uint8_t* out) {
    int begin = span.begin;
#if defined(__x86_64__)
    if (path == SimdPath::Avx2) begin = blendPixelPairs(from, to, weights, begin, span.end, out);
#else
    (void)path;
#endif
    // Does the whole span without AVX2, else at most one pixel.
    blendPixels(from, to, weights, begin, span.end, out);
}

} // namespace transitions
