#pragma once

// Row pipelines in fixed point: bilinear samples, blends and the conversion to output bytes work on
// "texels", four int16 channels per pixel (RGBA order) holding 8-bit levels scaled by 128. Weights
// are fractions of 2^15. The rounding error of a whole pipeline stays far below one level, and a
// texel takes half the memory of a float colour.

#include "platform/media/transitions/Shading.h"
#include "platform/media/transitions/Simd.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace transitions {

constexpr int kTexelShift = 7;
constexpr int kWeightOne = 1 << 15;

// A weight in [0, 1] as a fraction of 2^15, rounded.
inline int32_t fixedWeight(float t) {
    return int32_t(t * float(kWeightOne) + 0.5f);
}

// The bytes of a picture's row j.
inline const uint8_t* rowBytes(const Picture& picture, int j) {
    return picture.data() + std::ptrdiff_t(j) * picture.stride();
}

// Bilinear samples of `picture` at continuous pixel positions (columns[k], rows[k]) (see
// Picture::columnPosition), as texels; the same spans as Picture::at and sampleRow().
void sampleRowFixed(const Picture& picture, const float* columns, const float* rows, int count, int16_t* out,
                    SimdPath path);

// Fixed horizontal interpolation spans for a row of continuous column positions: the left and right
// pixel columns and the weight of the right one. A clamped span (both corners the same pixel) is
// kept as a pair of neighbours with weight 0 or (nearly) 1, which gives the same value.
struct ColumnPairs {
    ColumnPairs(const Picture& picture, const float* columns, int count);
    std::vector<int32_t> left, right, weights;
    bool neighbours; // right = left + 1 everywhere (the picture is wider than one pixel)
};

// Samples of a row of texels (one per picture column) at fixed column spans.
void sampleTexelRow(const int16_t* texels, const ColumnPairs& columns, int count, int16_t* out,
                    SimdPath path);

// Bilinear samples of a picture at (columns[i], j + rowShifts[i]) (continuous pixel positions) for
// rows j, as texels: the spans across are fixed for the frame, and where rows follow one another each
// row's lower samples are the next one's upper samples, so that a row costs one pixel pair per pixel.
// Agrees with sampleRowFixed() at the same positions.
class ShiftedRowSampler {
  public:
    // What one thread carries from row to row.
    struct Cursor {
        std::vector<int16_t> upper, lower;
        int row = -2;
    };

    ShiftedRowSampler(const Picture& picture, const float* columns, const float* rowShifts, int count);

    // Samples row j into `out` (texels for `count` pixels).
    void sample(int j, Cursor& cursor, int16_t* out, SimdPath path) const;

  private:
    // Horizontal samples of the rows j + shift (+ 1 for the lower ones), clamped to the picture.
    void sampleAcross(int j, bool lower, int16_t* out, SimdPath path) const;

    Picture picture_;
    int count_;
    ColumnPairs columns_;
    std::vector<int32_t> shifts_, down_;
};

// Texels of the picture rows `rows.first` and `rows.second` mixed by `rows.weight`: a row sampled
// vertically at every column.
void sampleRowsBetween(const Picture& picture, AxisSpan rows, int16_t* out, SimdPath path);

// Picture bytes (RGBA) as texels.
void texelsOf(const uint8_t* pixels, int count, int16_t* out, SimdPath path);

// out = a + weight·(b − a) for every channel, with one fixed-point weight for the row or one per
// pixel. `out` may be `a` or `b`.
void mixTexels(const int16_t* a, const int16_t* b, int32_t weight, int count, int16_t* out, SimdPath path);
void mixTexels(const int16_t* a, const int16_t* b, const int32_t* weights, int count, int16_t* out,
               SimdPath path);

// Texels to opaque output bytes, rounded to the nearest level.
void storeTexels(const int16_t* texels, int count, uint8_t* out);

// For a row blended between two pictures with a weight per pixel: copies the leading and trailing
// pixels whose weight is 0 (from `from`) or one (from `to`) to `out`, and returns the range
// [first, second) of the pixels in between.
std::pair<int, int> copyPlainEnds(const uint8_t* from, const uint8_t* to, const int32_t* weights, int count,
                                  uint8_t* out);

// Per-thread scratch rows: texels for `width` pixels (slots 0 … 4), and one fixed-point weight per
// pixel.
int16_t* scratchTexels(int slot, int width);
int32_t* scratchWeights(int width);

// Runs rowShader(j, y, bytes) for every output row, rows split across the pool; it writes the row's
// `width` output pixels.
template <class RowShader> void shadeRowBytes(const Frame& frame, RowShader&& rowShader) {
    const float invHeight = 1.f / float(frame.height);
    parallelRows(frame.height, [&](int begin, int end) {
        for (int j = begin; j < end; ++j)
            rowShader(j, 1 - (float(j) + 0.5f) * invHeight,
                      frame.out.data + std::ptrdiff_t(j) * frame.out.stride);
    });
}

} // namespace transitions
