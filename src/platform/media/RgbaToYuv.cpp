#include "platform/media/RgbaToYuv.h"

#include "platform/media/transitions/Simd.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {
// BT.709 weights scaled to limited range (219 levels of luma, 224 of chroma), in 1/65536.
constexpr int32_t yR = 11966, yG = 40254, yB = 4064;
constexpr int32_t uR = -6596, uG = -22188, uB = 28784;
constexpr int32_t vR = 28784, vG = -26145, vB = -2639;
constexpr int32_t half = 1 << 15;

inline uint8_t luma(const uint8_t* p) {
    return uint8_t((yR * p[0] + yG * p[1] + yB * p[2] + (16 << 16) + half) >> 16);
}

// One chroma sample from the sums of four pixels' red, green and blue.
inline uint8_t chroma(int32_t r, int32_t g, int32_t b, int32_t cr, int32_t cg, int32_t cb) {
    return uint8_t((cr * r + cg * g + cb * b + (128 << 18) + (1 << 17)) >> 18);
}

// Plain loops over one row, which the compiler vectorises for the baseline; on the AVX2 path they
// finish the columns left after its last full step.
inline void lumaRow(const uint8_t* pixels, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x)
        out[x] = luma(pixels + 4 * x);
}

inline void chromaRow(const uint8_t* top, const uint8_t* bottom, uint8_t* u, uint8_t* v, int columns) {
    for (int x = 0; x < columns; ++x) {
        const uint8_t* a = top + 8 * x;
        const uint8_t* b = bottom + 8 * x;
        const int32_t r = a[0] + a[4] + b[0] + b[4];
        const int32_t g = a[1] + a[5] + b[1] + b[5];
        const int32_t bl = a[2] + a[6] + b[2] + b[6];
        u[x] = chroma(r, g, bl, uR, uG, uB);
        v[x] = chroma(r, g, bl, vR, vG, vB);
    }
}

#if defined(__x86_64__)
// The same sums in 16-bit products summed in pairs (madd), sixteen pixels a step.

// Luma of eight pixels as 32-bit lanes, in order. yG does not fit a signed 16-bit weight: green is
// weighed by yG − 65536 and 65536 · green added.
__attribute__((target("avx2"))) inline __m256i lumaOfEight(const uint8_t* pixels) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi16(yR, yG - 65536, yB, 0, yR, yG - 65536, yB, 0, yR, yG - 65536,
                                              yB, 0, yR, yG - 65536, yB, 0);
    const __m256i first = _mm256_madd_epi16(_mm256_unpacklo_epi8(bytes, zero), weights);  // pixels 0, 1, 4, 5
    const __m256i second = _mm256_madd_epi16(_mm256_unpackhi_epi8(bytes, zero), weights); // 2, 3, 6, 7
    const __m256i sums = _mm256_hadd_epi32(first, second);
    const __m256i green = _mm256_slli_epi32(_mm256_and_si256(bytes, _mm256_set1_epi32(0xFF00)), 8);
    const __m256i rounding = _mm256_set1_epi32((16 << 16) + half);
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_add_epi32(sums, green), rounding), 16);
}

// Two sets of eight 32-bit values (each in [0, 255]) as sixteen bytes in order.
__attribute__((target("avx2"))) inline __m128i bytesOf(__m256i first, __m256i second) {
    const __m256i words =
        _mm256_permute4x64_epi64(_mm256_packs_epi32(first, second), _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i bytes = _mm256_packus_epi16(words, words);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0)));
}

// The 2 × 2 sums of red, green, blue and alpha under four chroma samples, as 16-bit lanes: samples 0
// and 1 in the low half, 2 and 3 in the high half.
__attribute__((target("avx2"))) inline __m256i blockSums(const uint8_t* top, const uint8_t* bottom) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    __m256i even = _mm256_add_epi16(_mm256_unpacklo_epi8(upper, zero), _mm256_unpacklo_epi8(lower, zero));
    __m256i odd = _mm256_add_epi16(_mm256_unpackhi_epi8(upper, zero), _mm256_unpackhi_epi8(lower, zero));
    even = _mm256_add_epi16(even, _mm256_srli_si256(even, 8)); // samples 0 and 2
    odd = _mm256_add_epi16(odd, _mm256_srli_si256(odd, 8));    // samples 1 and 3
    return _mm256_unpacklo_epi64(even, odd);
}

// Eight chroma samples as 32-bit lanes, in order, from the block sums of samples 0–3 and 4–7.
__attribute__((target("avx2"))) inline __m256i chromaOfEight(__m256i first, __m256i second, int16_t cr,
                                                             int16_t cg, int16_t cb) {
    const __m256i weights = _mm256_setr_epi16(cr, cg, cb, 0, cr, cg, cb, 0, cr, cg, cb, 0, cr, cg, cb, 0);
    const __m256i sums =
        _mm256_hadd_epi32(_mm256_madd_epi16(first, weights), _mm256_madd_epi16(second, weights));
    const __m256i rounded =
        _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32((128 << 18) + (1 << 17))), 18);
    return _mm256_permutevar8x32_epi32(rounded, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
}

// Converts a pair of rows sixteen pixels a step; returns the first column not done.
__attribute__((target("avx2"))) int convertPairAvx2(const uint8_t* top, const uint8_t* bottom, uint8_t* yTop,
                                                    uint8_t* yBottom, uint8_t* u, uint8_t* v, int width) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const uint8_t* t = top + 4 * x;
        const uint8_t* b = bottom + 4 * x;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yTop + x), bytesOf(lumaOfEight(t), lumaOfEight(t + 32)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yBottom + x),
                         bytesOf(lumaOfEight(b), lumaOfEight(b + 32)));
        const __m256i first = blockSums(t, b), second = blockSums(t + 32, b + 32);
        const __m128i chroma =
            bytesOf(chromaOfEight(first, second, uR, uG, uB), chromaOfEight(first, second, vR, vG, vB));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), chroma);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(chroma, 8));
    }
    _mm256_zeroupper();
    return x;
}
#endif
} // namespace

void rgbaToYuv420(const uint8_t* rgba, int stride, AVFrame& yuv, int firstPair, int endPair) {
    const int width = yuv.width;
    const transitions::SimdPath path = transitions::simdPath();
    for (int pair = firstPair; pair < endPair; ++pair) {
        const uint8_t* top = rgba + ptrdiff_t(stride) * 2 * pair;
        const uint8_t* bottom = top + stride;
        uint8_t* yTop = yuv.data[0] + ptrdiff_t(yuv.linesize[0]) * 2 * pair;
        uint8_t* yBottom = yTop + yuv.linesize[0];
        uint8_t* u = yuv.data[1] + ptrdiff_t(yuv.linesize[1]) * pair;
        uint8_t* v = yuv.data[2] + ptrdiff_t(yuv.linesize[2]) * pair;
        int done = 0; // columns converted
#if defined(__x86_64__)
        if (path == transitions::SimdPath::Avx2)
            done = convertPairAvx2(top, bottom, yTop, yBottom, u, v, width);
#endif
        lumaRow(top + 4 * done, yTop + done, width - done);
        lumaRow(bottom + 4 * done, yBottom + done, width - done);
        chromaRow(top + 4 * done, bottom + 4 * done, u + done / 2, v + done / 2, width / 2 - done / 2);
    }
}
