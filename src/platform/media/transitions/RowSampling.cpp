/*
 * Bilinear sampling of one output row, written either as colours or as separate channel planes.
 * Both public functions wrap their destination in a small sink and pass it to sampleRowInto(),
 * which picks the eight-wide AVX2 loop or the scalar loop. The AVX2 loop hands the samples left
 * over after its last full group to the scalar one, so both must give identical values. A sink
 * needs one() for single samples and a storeEight() overload for groups of eight.
 */
#include "platform/media/transitions/RowSampling.h"
#include "platform/media/transitions/PixelPairs.h"
#include "platform/media/transitions/SpanVectors.h"

#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace transitions {

namespace {

// Where a row of samples goes: colours, or planes of red, green and blue.
struct ColorSink {
    Color* out;
    void one(int k, Color c) const { out[k] = c; }
};

// Drops the alpha lane: the planes have no place for it.
struct PlaneSink {
    RowPlanes out;
    void one(int k, Color c) const {
        out.red[k] = c[0];
        out.green[k] = c[1];
        out.blue[k] = c[2];
    }
};

// Starts at `begin` rather than 0 so that it can also finish a row whose first samples are already
// written.
template <class Sink>
void sampleRowScalar(const Picture& picture, const float* columns, const float* rows, int begin, int count,
                     const Sink& sink) {
    for (int k = begin; k < count; ++k)
        sink.one(k, picture.at(picture.columnSpan(columns[k]), picture.rowSpan(rows[k])));
}

#if defined(__x86_64__)
// Picks one byte out of each 32-bit pixel: x86 is little-endian, so shift 0 gives the first byte,
// red, and shift 24 the last, alpha. The values stay in 0 … 255 until the final scaling.
__attribute__((target("avx2"))) inline __m256 channel(__m256i pixels, int shift) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xFF)));
}

// a + t·(b − a), in the order mix() uses, so that the results agree to the bit.
__attribute__((target("avx2"))) inline __m256 mix8(__m256 a, __m256 b, __m256 t) {
    return _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_sub_ps(b, a)));
}

// Eight colours from planes of red, green, blue and alpha.
__attribute__((target("avx2"))) inline void storeEight(const ColorSink& sink, int k, const __m256* planes) {
    // Unpacking works within each 128-bit half, so rg0 holds the red and green of pixels 0, 1 | 4,
    // 5 and rg1 those of pixels 2, 3 | 6, 7.
    const __m256 rg0 = _mm256_unpacklo_ps(planes[0], planes[1]),
                 rg1 = _mm256_unpackhi_ps(planes[0], planes[1]);
    const __m256 ba0 = _mm256_unpacklo_ps(planes[2], planes[3]),
                 ba1 = _mm256_unpackhi_ps(planes[2], planes[3]);
    // 0x44 joins the lower pairs and 0xEE the upper ones into whole pixels: c0 holds pixels 0 | 4,
    // c1 1 | 5, c2 2 | 6 and c3 3 | 7.
    const __m256 c0 = _mm256_shuffle_ps(rg0, ba0, 0x44), c1 = _mm256_shuffle_ps(rg0, ba0, 0xEE);
    const __m256 c2 = _mm256_shuffle_ps(rg1, ba1, 0x44), c3 = _mm256_shuffle_ps(rg1, ba1, 0xEE);
    float* target = reinterpret_cast<float*>(sink.out + k);
    // 0x20 joins the low halves and 0x31 the high halves, which restores pixel order: 0 and 1, 2
    // and 3, 4 and 5, 6 and 7.
    _mm256_storeu_ps(target, _mm256_permute2f128_ps(c0, c1, 0x20));
    _mm256_storeu_ps(target + 8, _mm256_permute2f128_ps(c2, c3, 0x20));
    _mm256_storeu_ps(target + 16, _mm256_permute2f128_ps(c0, c1, 0x31));
    _mm256_storeu_ps(target + 24, _mm256_permute2f128_ps(c2, c3, 0x31));
}

__attribute__((target("avx2"))) inline void storeEight(const PlaneSink& sink, int k, const __m256* planes) {
    _mm256_storeu_ps(sink.out.red + k, planes[0]);
    _mm256_storeu_ps(sink.out.green + k, planes[1]);
    _mm256_storeu_ps(sink.out.blue + k, planes[2]);
}

// Eight pixels at a time: positions and weights in vector registers, each row's two corners loaded
// as one 8-byte pair (see PixelPairs.h).
template <class Sink>
__attribute__((target("avx2"))) void sampleRowAvx2(const Picture& picture, const float* columns,
                                                   const float* rows, int count, const Sink& sink) {
    const uint8_t* base = picture.data();
    // The cast and the 32-bit products below cannot overflow, because sampleRowInto() takes this
    // path only when the row count times the stride fits in an int32_t.
    const __m256i stride = _mm256_set1_epi32(int(picture.stride()));
    const __m256 scale = _mm256_set1_ps(1.f / 255);
    alignas(32) int topOffsets[8], bottomOffsets[8];
    int k = 0;
    // k ends as the first index not yet sampled: with count 19 the loop covers 0 … 15 and leaves
    // 16 … 18.
    for (; k + 8 <= count; k += 8) {
        // With last column 9, a position of 12 is clamped to 9 and read as the pair 8, 9 with
        // weight 1, so a pair never reaches past the end of its row.
        const PairColumns8 across = pairColumns8(_mm256_loadu_ps(columns + k), picture.lastColumn());
        const Spans8 down = spans8(_mm256_loadu_ps(rows + k), picture.lastRow());
        const __m256 weight = across.weight;
        // Four bytes per pixel: column 3 in row 2 at stride 40 has the offset 2 · 40 + 12 = 92.
        const __m256i left = _mm256_slli_epi32(across.left, 2);
        _mm256_store_si256(reinterpret_cast<__m256i*>(topOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.first, stride), left));
        _mm256_store_si256(reinterpret_cast<__m256i*>(bottomOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.second, stride), left));
        const __m256i topLow = pairsAt(base, topOffsets), topHigh = pairsAt(base, topOffsets + 4);
        const __m256i bottomLow = pairsAt(base, bottomOffsets), bottomHigh = pairsAt(base, bottomOffsets + 4);
        const PairHalves top = pairHalves(topLow, topHigh), bottom = pairHalves(bottomLow, bottomHigh);
        const __m256i corners[4] = {top.left, top.right, bottom.left, bottom.right};
        __m256 planes[4];
        // Blends horizontally, then vertically, and scales last, as Picture::at does; another
        // order could round differently and break the match with the scalar samples.
        for (int c = 0; c < 4; ++c) {
            const __m256 upper = mix8(channel(corners[0], 8 * c), channel(corners[1], 8 * c), weight);
            const __m256 lower = mix8(channel(corners[2], 8 * c), channel(corners[3], 8 * c), weight);
            planes[c] = _mm256_mul_ps(mix8(upper, lower, down.weight), scale);
        }
        storeEight(sink, k, planes);
    }
    // The compiler leaves the upper register halves dirty before the call below, which makes every
    // later SSE instruction pay for a state transition.
    _mm256_zeroupper();
    sampleRowScalar(picture, columns, rows, k, count, sink);
}
#endif

// Falls back to the scalar loop for the whole row when a precondition of the AVX2 loop fails, for
// instance in a picture one column wide, so asking for Avx2 is a preference and not a demand.
template <class Sink>
void sampleRowInto(const Picture& picture, const float* columns, const float* rows, int count,
                   const Sink& sink, [[maybe_unused]] SimdPath path) {
#if defined(__x86_64__)
    // Byte offsets are 32-bit, and pixel pairs need two columns.
    const bool offsetsFit =
        (std::int64_t(picture.lastRow()) + 1) * picture.stride() <= std::numeric_limits<int32_t>::max();
    if (path == SimdPath::Avx2 && offsetsFit && picture.lastColumn() > 0)
        return sampleRowAvx2(picture, columns, rows, count, sink);
#endif
    sampleRowScalar(picture, columns, rows, 0, count, sink);
}

} // namespace

void sampleRow(const Picture& picture, const float* columns, const float* rows, int count, Color* out,
               SimdPath path) {
    sampleRowInto(picture, columns, rows, count, ColorSink{out}, path);
}

void sampleRowPlanes(const Picture& picture, const float* columns, const float* rows, int count,
                     RowPlanes out, SimdPath path) {
    sampleRowInto(picture, columns, rows, count, PlaneSink{out}, path);
}

} // namespace transitions
