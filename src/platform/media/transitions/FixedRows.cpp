/*
 * Samples and blends rows of four-channel pixels in fixed point, with weights as fractions of 1 <<
 * 15. Bytes become 16-bit texels, shifted up by kTexelShift so that rounding in chained mixes
 * costs little, and storeTexels turns the result back into opaque pixels. Rows are sampled at free
 * positions, through columns fixed in advance over two mixed picture rows, or through shifts per
 * column, where a cursor hands samples from one row to the next. The AVX2 routines do whole groups
 * of pixels and plain loops finish the row. Intermediate rows live in scratch buffers that belong
 * to the thread and are reused by slot.
 */
#include "platform/media/transitions/FixedRows.h"
#include "platform/media/transitions/PixelCopy.h"

#include "platform/media/transitions/SpanVectors.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace transitions {

namespace {

// Takes a colour channel of 1 to 255 << kTexelShift, the same texel that texelsOf makes from the
// byte 255, so float samples and shifted bytes can be mixed with each other.
constexpr float kTexelScale = 255.f * (1 << kTexelShift);

// Samples in float through Picture::at and converts at the end. Starting at `begin` lets the AVX2
// version hand over the pixels left after its last group of eight; columns, rows and out are still
// indexed from the start of the row.
void sampleRowFixedScalar(const Picture& picture, const float* columns, const float* rows, int begin,
                          int count, int16_t* out) {
    for (int k = begin; k < count; ++k) {
        const Color c =
            picture.at(picture.columnSpan(columns[k]), picture.rowSpan(rows[k])) * kTexelScale + 0.5f;
#if defined(__SSE2__)
        // The 0.5 added above makes this truncation round to nearest for channels that are not
        // negative. The pack narrows to 16 bits with saturation, and only its low half, one texel,
        // is stored.
        const __m128i lanes = _mm_cvttps_epi32(__m128(c));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * k), _mm_packs_epi32(lanes, lanes));
#else
        for (int channel = 0; channel < 4; ++channel)
            out[4 * k + channel] = int16_t(c[channel]);
#endif
    }
}

#if defined(__SSE2__)
// a·(1 − w) + b·w for the four channels of 16-bit pairs [a0 b0 a1 b1 …], with w rounded to 14 bits.
inline __m128i mixPairs(__m128i pairs, int32_t weight) {
    // The multiply below takes signed 16-bit factors, where a full weight of 1 << 15 would not
    // fit. Dropping one bit makes the largest factor 1 << 14, which does, so both ends of the
    // range stay exact.
    const int32_t w = weight >> 1, one = 1 << 14;
    // Each 32-bit lane holds a in its low half and b in its high half, so the factors are packed
    // in that order. For a = 100, b = 200 and weight 8192, w is 4096 and the sum is 100 · 12288 +
    // 200 · 4096 = 2048000.
    const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32((one - w) | w << 16));
    // Half a unit is added before the shift, for rounding: 2048000 + 8192 shifted right by 14
    // gives 125.
    return _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(one / 2)), 14);
}
#endif

// One texel a + weight·(b − a).
inline void mixTexel(const int16_t* a, const int16_t* b, int32_t weight, int16_t* out) {
#if defined(__SSE2__)
    const __m128i pairs = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    const __m128i mixed = mixPairs(pairs, weight);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(mixed, mixed));
#else
    // This branch keeps all 15 bits of the weight, so its last bit can differ from the SSE2
    // result. A full weight gives exactly b.
    for (int channel = 0; channel < 4; ++channel)
        out[channel] =
            int16_t(a[channel] + (((int32_t(b[channel]) - a[channel]) * weight + (1 << 14)) >> 15));
#endif
}

// One texel between two pixels' bytes.
inline void mixPixels(const uint8_t* a, const uint8_t* b, int32_t weight, int16_t* out) {
#if defined(__SSE2__)
    // Copying through memcpy reads the four bytes of each pixel without asking for any alignment.
    int32_t words[2];
    std::memcpy(&words[0], a, 4);
    std::memcpy(&words[1], b, 4);
    // Interleaving gives bytes a0 b0 a1 b1 …; widening them with zeros then yields the 16-bit
    // pairs that mixPairs expects.
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(words[0]), _mm_cvtsi32_si128(words[1]));
    const __m128i pairs = _mm_slli_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), kTexelShift);
    const __m128i mixed = mixPairs(pairs, weight);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(mixed, mixed));
#else
    const int16_t texels[2][4] = {{int16_t(a[0] << kTexelShift), int16_t(a[1] << kTexelShift),
                                   int16_t(a[2] << kTexelShift), int16_t(a[3] << kTexelShift)},
                                  {int16_t(b[0] << kTexelShift), int16_t(b[1] << kTexelShift),
                                   int16_t(b[2] << kTexelShift), int16_t(b[3] << kTexelShift)}};
    mixTexel(texels[0], texels[1], weight, out);
#endif
}

#if defined(__x86_64__)
// The pixel pairs at two byte offsets, widened to 16 bits: one pair ([left, right] channels) per lane.
__attribute__((target("avx2"))) inline __m256i widenedPairs(const uint8_t* base, int first, int second) {
    // Each read covers eight bytes, the pixel at the offset and the one to its right. The offset
    // must therefore never name the last column, which is why callers need a picture at least two
    // columns wide.
    long long bits[2];
    std::memcpy(&bits[0], base + first, 8);
    std::memcpy(&bits[1], base + second, 8);
    return _mm256_cvtepu8_epi16(_mm_set_epi64x(bits[1], bits[0]));
}

// 15-bit weights, each copied into both 16-bit halves of its 32-bit lane.
__attribute__((target("avx2"))) inline __m256i weightPairs(__m256i fixed) {
    // The weight must be at most kWeightOne - 1: as a signed 16-bit factor, 32768 would read as
    // -32768 and push the mix the wrong way.
    return _mm256_or_si256(fixed, _mm256_slli_epi32(fixed, 16));
}

// The weights of pixels m and m + 1 spread over the 16-bit lanes of the two halves.
__attribute__((target("avx2"))) inline __m256i pickWeights(__m256i pairs, int m) {
    // Repeating an element four times fills a 128-bit half, so all eight channels of a pixel's
    // pair see the same weight. The index m is even: registers hold pixels (0, 1), (2, 3) and so
    // on.
    return _mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(m, m, m, m, m + 1, m + 1, m + 1, m + 1));
}

// left + w·(right − left) of texel pairs held [left, right] per lane, into the low halves.
__attribute__((target("avx2"))) inline __m256i mixHalves(__m256i pairs, __m256i weights) {
    // The byte shift works within each 128-bit half and brings the right pixel down over the left
    // one. The upper 64 bits of each half are meaningless afterwards, and storeEight drops them.
    const __m256i right = _mm256_srli_si256(pairs, 8);
    return _mm256_add_epi16(pairs, _mm256_mulhrs_epi16(_mm256_sub_epi16(right, pairs), weights));
}

// Stores eight texels held two per register (pixels m and m + 1 in the low halves of register m / 2).
__attribute__((target("avx2"))) inline void storeEight(const __m256i* texels, int16_t* out) {
    // [p0 p2 | p1 p3] as 64-bit elements, put in order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(texels[0], texels[1]), 0xD8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                        _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(texels[2], texels[3]), 0xD8));
}

// Eight pixels at a time. Each pixel's top and bottom pairs are widened to 16 bits into one 128-bit
// lane, interpolated vertically, then the right half against the left.
__attribute__((target("avx2"))) void sampleRowFixedAvx2(const Picture& picture, const float* columns,
                                                        const float* rows, int count, int16_t* out) {
    // The caller must have checked pairOffsetsFit and that there are two columns: offsets are
    // computed in 32-bit lanes, and each load takes a pixel together with its right neighbour.
    const uint8_t* base = picture.data();
    const __m256i stride = _mm256_set1_epi32(int(picture.stride()));
    // Scaling by kWeightOne - 1 keeps a weight of 1 within a signed 16-bit factor.
    const __m256 scale = _mm256_set1_ps(float(kWeightOne - 1));
    alignas(32) int topOffsets[8], bottomOffsets[8];
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const PairColumns8 across = pairColumns8(_mm256_loadu_ps(columns + k), picture.lastColumn());
        const Spans8 down = spans8(_mm256_loadu_ps(rows + k), picture.lastRow());
        // Four bytes per pixel. The top and bottom rows share this column offset, so only the row
        // part differs between the two sets of offsets.
        const __m256i left = _mm256_slli_epi32(across.left, 2);
        _mm256_store_si256(reinterpret_cast<__m256i*>(topOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.first, stride), left));
        _mm256_store_si256(reinterpret_cast<__m256i*>(bottomOffsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(down.second, stride), left));
        const __m256i horizontal = weightPairs(_mm256_cvtps_epi32(_mm256_mul_ps(across.weight, scale)));
        const __m256i vertical = weightPairs(_mm256_cvtps_epi32(_mm256_mul_ps(down.weight, scale)));
        __m256i texels[4];
        for (int m = 0; m < 8; m += 2) {
            const __m256i top = widenedPairs(base, topOffsets[m], topOffsets[m + 1]);
            const __m256i bottom = widenedPairs(base, bottomOffsets[m], bottomOffsets[m + 1]);
            // The difference of two bytes lies in -255..255, so it can be taken in 16 bits first
            // and shifted up afterwards. Mixing the shifted values keeps fraction bits that the
            // horizontal mix then builds on.
            const __m256i upper = _mm256_slli_epi16(top, kTexelShift);
            const __m256i rowMix = _mm256_add_epi16(
                upper, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(bottom, top), kTexelShift),
                                           pickWeights(vertical, m)));
            texels[m / 2] = mixHalves(rowMix, pickWeights(horizontal, m));
        }
        storeEight(texels, out + 4 * k);
    }
    _mm256_zeroupper(); // the scalar tail below is SSE code
    sampleRowFixedScalar(picture, columns, rows, k, count, out);
}

// Four pixels at a time, each pixel's weight spread over its four channels; returns the pixels done.
__attribute__((target("avx2"))) int mixTexelsAvx2(const int16_t* a, const int16_t* b, const int32_t* weights,
                                                  int count, int16_t* out) {
    // Copies the low two bytes of each 32-bit weight to the four channels of its pixel. The
    // shuffle cannot cross 128-bit halves, so all four weights are broadcast to both halves; the
    // lower one picks weights 0 and 1, the upper one 2 and 3.
    const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 8, 9, 8, 9, 8, 9,
                                            8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    // A weight of kWeightOne would turn negative as a 16-bit factor. The cap still gives b exactly
    // for moderate differences: with b - a = 1000, (1000 · 32767 + 16384) >> 15 is 1000.
    const __m128i largest = _mm_set1_epi32(kWeightOne - 1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four =
            _mm_min_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i)), largest);
        const __m256i weight = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(four), spread);
        // Both inputs are loaded before the store, so `out` may be the same row as `a` or `b`, as
        // callers use it.
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 4 * i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 4 * i));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + 4 * i),
            _mm256_add_epi16(first, _mm256_mulhrs_epi16(_mm256_sub_epi16(second, first), weight)));
    }
    _mm256_zeroupper();
    return i;
}

// Horizontal samples of eight pixels at a time; returns the pixels done.
__attribute__((target("avx2"))) int sampleAcrossAvx2(const Picture& picture, const int32_t* left,
                                                     const int32_t* shifts, const int32_t* weights, int row,
                                                     int count, int16_t* out) {
    const uint8_t* base = picture.data();
    const __m256i stride = _mm256_set1_epi32(int(picture.stride()));
    const __m256i first = _mm256_set1_epi32(row), last = _mm256_set1_epi32(picture.lastRow());
    // Prefetches never fault, so the rows ahead may lie past the picture.
    constexpr int kRowsAhead = 4;
    const std::uintptr_t ahead = std::uintptr_t(kRowsAhead * picture.stride());
    alignas(32) int offsets[8];
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        // Every column has its own row, the wanted row plus the column's shift, clamped so that
        // positions above or below the picture repeat its border rows.
        const __m256i rows = _mm256_min_epi32(
            _mm256_max_epi32(
                _mm256_add_epi32(first, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shifts + k))),
                _mm256_setzero_si256()),
            last);
        const __m256i columns =
            _mm256_slli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + k)), 2);
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                           _mm256_add_epi32(_mm256_mullo_epi32(rows, stride), columns));
        const __m256i across = weightPairs(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + k)));
        __m256i texels[4];
        // The rows below come next: fetch their pairs ahead, which the processor cannot foresee.
        for (int m = 0; m < 8; ++m)
            _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(base) +
                                                       std::uintptr_t(offsets[m]) + ahead),
                         _MM_HINT_T0);
        for (int m = 0; m < 8; m += 2)
            texels[m / 2] =
                mixHalves(_mm256_slli_epi16(widenedPairs(base, offsets[m], offsets[m + 1]), kTexelShift),
                          pickWeights(across, m));
        storeEight(texels, out + 4 * k);
    }
    _mm256_zeroupper();
    return k;
}

// Two pixels at a time, each one 16-byte load of its [left, right] texels (right = left + 1).
__attribute__((target("avx2"))) int sampleTexelRowAvx2(const int16_t* texels, const int32_t* left,
                                                       const int32_t* weights, int count, int16_t* out) {
    // Returns how many pixels were done, a multiple of eight; the caller finishes the rest.
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i across = weightPairs(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + k)));
        __m256i pairs[4];
        // The intrinsic takes the upper half first, hence pixel m + 1 before pixel m.
        for (int m = 0; m < 8; m += 2)
            pairs[m / 2] =
                mixHalves(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(texels + 4 * left[k + m + 1]),
                                              reinterpret_cast<const __m128i*>(texels + 4 * left[k + m])),
                          pickWeights(across, m));
        storeEight(pairs, out + 4 * k);
    }
    _mm256_zeroupper();
    return k;
}
#endif

bool pairOffsetsFit(const Picture& picture) {
    // Widened to 64 bits before multiplying, so the test itself cannot overflow. A stride of 65536
    // bytes with 32768 rows makes 2147483648, one more than a 32-bit offset holds, and is refused.
    return (std::int64_t(picture.lastRow()) + 1) * picture.stride() <= std::numeric_limits<int32_t>::max();
}

} // namespace

// Turns positions into pairs of columns and weights once, for use on many rows. The AVX2 loops
// read only `left` and take the next pixel as the right one, so in a picture of two or more
// columns each pair has to be real neighbours.
ColumnPairs::ColumnPairs(const Picture& picture, const float* columns, int count)
    : left(std::size_t(count)), right(std::size_t(count)), weights(std::size_t(count)),
      neighbours(picture.lastColumn() > 0) {
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const AxisSpan span = picture.columnSpan(columns[i]);
        left[i] = span.first;
        right[i] = span.second;
        // Capped because the AVX2 loops use the weight as a signed 16-bit factor.
        weights[i] = std::min(fixedWeight(span.weight), kWeightOne - 1);
        // A span of one column twice is rewritten as neighbours with the weight fully on that
        // column. With last column 99, the span (99, 99) becomes left 98, right 99 and the largest
        // weight; (0, 0) becomes left 0, right 1 and weight 0. A picture one column wide has no
        // neighbour and keeps its span, with `neighbours` false.
        if (span.first == span.second && picture.lastColumn() > 0) {
            const bool atEnd = span.first == picture.lastColumn();
            left[i] = atEnd ? span.first - 1 : span.first;
            right[i] = left[i] + 1;
            weights[i] = atEnd ? kWeightOne - 1 : 0;
        }
    }
}

// `out` must not overlap `texels`: a later pixel may read any texel of the source row.
void sampleTexelRow(const int16_t* texels, const ColumnPairs& columns, int count, int16_t* out,
                    [[maybe_unused]] SimdPath path) {
    int k = 0;
#if defined(__x86_64__)
    if (path == SimdPath::Avx2 && columns.neighbours)
        k = sampleTexelRowAvx2(texels, columns.left.data(), columns.weights.data(), count, out);
#endif
    for (; k < count; ++k)
        mixTexel(texels + 4 * columns.left[k], texels + 4 * columns.right[k], columns.weights[k],
                 out + 4 * k);
}

// Writes one texel for every column of the picture, whatever number of samples the caller wants
// later, so `out` needs room for all of them. The result is the source row for sampleTexelRow.
void sampleRowsBetween(const Picture& picture, AxisSpan rows, int16_t* out, SimdPath path) {
    const int count = picture.lastColumn() + 1;
    const int32_t weight = fixedWeight(rows.weight);
    vectorised(path, [=, top = rowBytes(picture, rows.first), bottom = rowBytes(picture, rows.second)] {
        for (int k = 0; k < 4 * count; ++k)
            out[k] = int16_t((top[k] << kTexelShift) +
                             ((((bottom[k] - top[k]) << kTexelShift) * weight + (1 << 14)) >> 15));
    });
}

ShiftedRowSampler::ShiftedRowSampler(const Picture& picture, const float* columns, const float* rowShifts,
                                     int count)
    : picture_(picture), count_(count), columns_(picture, columns, count), shifts_(std::size_t(count)),
      down_(std::size_t(count)) {
    // Splits each shift into whole rows and a fraction towards the row below. A shift of -0.25
    // becomes -1 and 0.75: row j mixes a quarter of row j - 1 with three quarters of row j.
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        // Shifts beyond the picture (or NaN, which the spans take as -1) clamp every row to a border row.
        const float shift = std::floor(rowShifts[i]), fraction = rowShifts[i] - shift;
        // Far enough to leave the picture from any of its rows. With last row 1079 the reach is
        // 1081, so even the lower sample of row 1079 lands on 1080 - 1081 = -1 and clamps to row
        // 0. Limiting the float first also keeps the conversion to int in range.
        const int32_t reach = picture.lastRow() + 2;
        shifts_[i] = shift >= float(-reach) ? (shift <= float(reach) ? int32_t(shift) : reach) : -reach;
        // An infinite or NaN shift has a NaN fraction, which fails both comparisons and gets
        // weight 0.
        down_[i] = fraction >= 0 && fraction <= 1 ? fixedWeight(fraction) : 0;
    }
}

// Interpolates horizontally only. Since the shifts do not depend on j, the lower samples of row j
// are the same as the upper samples of row j + 1, which is what lets `sample` reuse them.
void ShiftedRowSampler::sampleAcross(int j, bool lower, int16_t* out, SimdPath path) const {
    const int row = j + int(lower);
    int k = 0;
#if defined(__x86_64__)
    if (path == SimdPath::Avx2 && pairOffsetsFit(picture_) && picture_.lastColumn() > 0)
        k = sampleAcrossAvx2(picture_, columns_.left.data(), shifts_.data(), columns_.weights.data(), row,
                             count_, out);
#endif
    const uint8_t* base = picture_.data();
    for (; k < count_; ++k) {
        const uint8_t* pixels =
            base + std::clamp(row + shifts_[k], 0, picture_.lastRow()) * picture_.stride();
        mixPixels(pixels + 4 * columns_.left[k], pixels + 4 * columns_.right[k], columns_.weights[k],
                  out + 4 * k);
    }
}

// Going down the rows in order costs one horizontal pass per row instead of two. A cursor must
// stay with one sampler and one run of rows, because the only thing checked before its samples are
// reused is the row number.
void ShiftedRowSampler::sample(int j, Cursor& cursor, int16_t* out, SimdPath path) const {
    cursor.upper.resize(std::size_t(count_) * 4);
    cursor.lower.resize(std::size_t(count_) * 4);
    // After row 10 the lower samples belong to row 11, so for row 11 they become the upper ones.
    // The swap must come before the lower buffer is refilled; any other row computes both.
    if (cursor.row == j - 1)
        std::swap(cursor.upper, cursor.lower);
    else
        sampleAcross(j, false, cursor.upper.data(), path);
    sampleAcross(j, true, cursor.lower.data(), path);
    cursor.row = j;
    mixTexels(cursor.upper.data(), cursor.lower.data(), down_.data(), count_, out, path);
}

void sampleRowFixed(const Picture& picture, const float* columns, const float* rows, int count, int16_t* out,
                    [[maybe_unused]] SimdPath path) {
#if defined(__x86_64__)
    // Byte offsets are 32-bit, and pixel pairs need two columns.
    if (path == SimdPath::Avx2 && pairOffsetsFit(picture) && picture.lastColumn() > 0)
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

// Each output depends only on the inputs at the same index, so mixing in place over `a` or `b`
// works. With a = 100, b = 200 and weight 8192, the step is (100 · 8192 + 16384) >> 15 = 25,
// giving 125.
void mixTexels(const int16_t* a, const int16_t* b, int32_t weight, int count, int16_t* out, SimdPath path) {
    vectorised(path, [=] {
        for (int k = 0; k < 4 * count; ++k)
            out[k] = int16_t(a[k] + (((int32_t(b[k]) - a[k]) * weight + (1 << 14)) >> 15));
    });
}

// Takes one weight per pixel, from 0 to kWeightOne inclusive. In-place use works here as well.
void mixTexels(const int16_t* a, const int16_t* b, const int32_t* weights, int count, int16_t* out,
               SimdPath path) {
    int i = 0;
#if defined(__x86_64__)
    if (path == SimdPath::Avx2) i = mixTexelsAvx2(a, b, weights, count, out);
#endif
    for (; i < count; ++i)
        mixTexel(a + 4 * i, b + 4 * i, weights[i], out + 4 * i);
}

void storeTexels(const int16_t* texels, int count, uint8_t* out) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: round, clamp to bytes with the saturating pack, make opaque.
    const __m128i half = _mm_set1_epi16(1 << (kTexelShift - 1)), opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        // The saturating add keeps a texel near the top of the 16-bit range from wrapping to a
        // negative value, which the pack would then turn into 0.
        auto levels = [&](int offset) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 4 * i + offset));
            return _mm_srai_epi16(_mm_adds_epi16(v, half), kTexelShift);
        };
        // The mask sets the fourth byte of each pixel, so whatever the texels hold in that channel
        // is discarded, as in the loop below.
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

// Writes the unmixed pixels at both ends of a row straight from their picture and returns the
// range [first, second) still to be mixed, so callers sample only that part.
std::pair<int, int> copyPlainEnds(const uint8_t* from, const uint8_t* to, const int32_t* weights, int count,
                                  uint8_t* out) {
    auto copyIfPlain = [&](int i) {
        // Only exact weights count as plain; a pixel with the slightest mix ends the run.
        if (weights[i] != 0 && weights[i] != kWeightOne) return false;
        copyOpaque((weights[i] == 0 ? from : to) + 4 * i, 1, out + 4 * i);
        return true;
    };
    // For weights 0, 0, w, 0, w, kWeightOne, with w in between, the result is {2, 5}: the plain
    // pixel at index 3 is left to the caller's mix. If every pixel is plain, the first loop copies
    // the whole row and the result is {count, count}, an empty range.
    int first = 0, second = count;
    while (first < count && copyIfPlain(first))
        ++first;
    while (second > first && copyIfPlain(second - 1))
        --second;
    return {first, second};
}

int16_t* scratchTexels(int slot, int width) {
    // One set of rows per thread, so parallel rows do not share them. Slots run from 0 to 4 and
    // are not checked; flyeye uses all five. A pointer holds until the same slot is requested with
    // a larger width, and old contents are not cleared.
    thread_local std::vector<int16_t> rows[5];
    rows[slot].resize(std::size_t(width) * 4);
    return rows[slot].data();
}

int32_t* scratchWeights(int width) {
    // There is a single buffer per thread, so a second request returns the same storage and a row
    // can hold only one set of weights at a time.
    thread_local std::vector<int32_t> weights;
    weights.resize(std::size_t(width));
    return weights.data();
}

} // namespace transitions
