#pragma once

// Building blocks shared by the kernels: colours as 4-lane float vectors, bilinear picture
// sampling with clamp-to-edge, the shading helpers of the effect formulas, and the row loop that
// maps every output pixel to uv coordinates (origin bottom-left, y up).

#include "platform/media/transitions/RowPool.h"
#include "platform/media/transitions/Transitions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace transitions {

// RGBA with channels in [0, 1]; arithmetic works on all lanes at once (alpha is ignored).
typedef float Color __attribute__((vector_size(16)));
typedef uint8_t Bytes4 __attribute__((vector_size(4)));

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kBlack = {0, 0, 0, 1};

inline Color gray(float level) {
    return Color{level, level, level, 1};
}

inline float mix(float a, float b, float t) {
    return a + t * (b - a);
}
inline Color mix(Color a, Color b, float t) {
    return a + t * (b - a);
}
inline float clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}
inline float smoothstep(float edge0, float edge1, float v) {
    const float s = clamp01((v - edge0) / (edge1 - edge0));
    return s * s * (3 - 2 * s);
}
// floor for |v| < 2^31, without the long rounding sequence of baseline x86-64.
inline float floorFast(float v) {
    const float truncated = float(int(v));
    return truncated - float(truncated > v);
}
inline float fract(float v) {
    return v - floorFast(v);
}
inline float modulo(float v, float m) {
    return v - m * floorFast(v / m);
}
// sin to about 4e-6 for |v| up to a few thousand, branch-free so that it inlines and vectorises.
inline float fastSin(float v) {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>, kHalfPi = std::numbers::pi_v<float> / 2;
    float r = v - kTwoPi * floorFast(v / kTwoPi + 0.5f); // [-pi, pi]
    r = r > kHalfPi ? std::numbers::pi_v<float> - r : (r < -kHalfPi ? -std::numbers::pi_v<float> - r : r);
    const float r2 = r * r;
    return r * (1 + r2 * (-1.f / 6 + r2 * (1.f / 120 + r2 * (-1.f / 5040 + r2 * (1.f / 362880)))));
}
inline float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}
inline float luma601(Color c) {
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}
inline float luma709(Color c) {
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}
inline bool insideOpen(float u, float v) {
    return u > 0 && u < 1 && v > 0 && v < 1;
}
inline bool insideClosed(float u, float v) {
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

// Exponential ease in-out: 0 at 0, 1 at 1, steepest at the midpoint.
inline float exponentialInOut(float p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return p < 0.5f ? 0.5f * std::exp2(20 * p - 10) : 1 - 0.5f * std::exp2(10 - 20 * p);
}

// The four bytes of a pixel as floats in 0 … 255.
inline Color unpackRaw(const uint8_t* pixel) {
#if defined(__SSE2__)
    // Widening in registers; the generic conversion below goes lane by lane.
    int32_t word;
    std::memcpy(&word, pixel, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return Color(_mm_cvtepi32_ps(lanes));
#else
    Bytes4 bytes;
    std::memcpy(&bytes, pixel, 4);
    return __builtin_convertvector(bytes, Color);
#endif
}

inline Color unpack(const uint8_t* pixel) {
    return unpackRaw(pixel) * (1.f / 255);
}

// Clamps to [0, 1], rounds to 8 bits and writes an opaque pixel; NaN becomes 0.
inline void store(uint8_t* pixel, Color c) {
    for (int k = 0; k < 3; ++k)
        pixel[k] = uint8_t(clamp01(c[k]) * 255 + 0.5f);
    pixel[3] = 255;
}

// Bilinear interpolation along one axis: the two pixel indices (clamped to the picture) and the
// weight of the second.
struct AxisSpan {
    int first, second;
    float weight;
};

// For a continuous pixel position; clamping to [-1, last] (NaN goes to -1) keeps the border rule
// and lets truncating position + 1 floor the position.
inline AxisSpan span(float position, int last) {
    position = std::min(position > -1.f ? position : -1.f, float(last));
    const int index = int(position + 1) - 1;
    return {std::max(index, 0), std::min(index + 1, last), position - float(index)};
}

// One row of a picture's pixels, channel by channel as floats in [0, 1] (as Picture::pixel gives
// them), for loops that the compiler vectorises across pixels.
class PixelRow {
  public:
    explicit PixelRow(const uint8_t* bytes) : bytes_(bytes) {}
    float at(int i, int channel) const { return float(bytes_[4 * i + channel]) * (1.f / 255); }

  private:
    const uint8_t* bytes_;
};

// Read access to one picture: exact pixels and bilinear samples at uv positions.
class Picture {
  public:
    explicit Picture(ImageView view)
        : data_(view.data), stride_(view.stride), width_(float(view.width)), height_(float(view.height)),
          lastColumn_(view.width - 1), lastRow_(view.height - 1) {}

    Color pixel(int i, int j) const { return unpack(data_ + std::ptrdiff_t(j) * stride_ + 4 * i); }
    PixelRow row(int j) const { return PixelRow(data_ + std::ptrdiff_t(j) * stride_); }

    // Bilinear sample at uv; positions outside the picture take the nearest border colour.
    Color at(float u, float v) const {
        return at(span(columnPosition(u), lastColumn_), span(rowPosition(v), lastRow_));
    }

    // Bilinear sample between precomputed columns and rows.
    Color at(AxisSpan columns, AxisSpan rows) const {
        const uint8_t* top = data_ + std::ptrdiff_t(rows.first) * stride_;
        const uint8_t* bottom = data_ + std::ptrdiff_t(rows.second) * stride_;
        const int left = 4 * columns.first, right = 4 * columns.second;
        const Color upper = mix(unpackRaw(top + left), unpackRaw(top + right), columns.weight);
        const Color lower = mix(unpackRaw(bottom + left), unpackRaw(bottom + right), columns.weight);
        return mix(upper, lower, rows.weight) * (1.f / 255);
    }

    // Continuous pixel position of a uv coordinate, as the bilinear samples use it.
    float columnPosition(float u) const { return u * width_ - 0.5f; }
    float rowPosition(float v) const { return (1 - v) * height_ - 0.5f; }

    const uint8_t* data() const { return data_; }
    std::ptrdiff_t stride() const { return stride_; }
    int lastColumn() const { return lastColumn_; }
    int lastRow() const { return lastRow_; }

    // Interpolation span for a continuous column (x = u·width − 0.5) or row position.
    AxisSpan columnSpan(float x) const { return span(x, lastColumn_); }
    AxisSpan rowSpan(float y) const { return span(y, lastRow_); }

    // Samples in pixel column i (u at its centre): only the vertical interpolation remains.
    Color alongColumn(int i, float v) const {
        const AxisSpan rows = span((1 - v) * height_ - 0.5f, lastRow_);
        const uint8_t* column = data_ + 4 * i;
        return mix(unpackRaw(column + std::ptrdiff_t(rows.first) * stride_),
                   unpackRaw(column + std::ptrdiff_t(rows.second) * stride_), rows.weight) *
               (1.f / 255);
    }

    // Samples in pixel row j (v at its centre): only the horizontal interpolation remains.
    Color alongRow(float u, int j) const {
        const AxisSpan columns = span(u * width_ - 0.5f, lastColumn_);
        const uint8_t* row = data_ + std::ptrdiff_t(j) * stride_;
        return mix(unpackRaw(row + 4 * columns.first), unpackRaw(row + 4 * columns.second), columns.weight) *
               (1.f / 255);
    }

  private:
    const uint8_t* data_;
    std::ptrdiff_t stride_;
    float width_, height_;
    int lastColumn_, lastRow_;
};

// Everything a kernel gets for one frame; 0 < p < 1 (the dispatcher handles the ends).
struct Frame {
    Picture from, to;
    MutableImageView out;
    float p;
    int width, height;
};

using Kernel = void (*)(const Frame&);

// Converts a row of colours to opaque 8-bit pixels (clamped to [0, 1], rounded; NaN becomes 0).
void storeRow(const Color* colors, int count, uint8_t* out);

// Runs rowShader(j, y, colors) for every output row, rows split across the pool; it fills
// colors[0 … width). Shading into a float buffer first keeps the frame's fields in registers (float
// stores cannot alias them) and lets the conversion to bytes run as one loop.
template <class RowShader> void shadeRows(const Frame& frame, RowShader&& rowShader) {
    const float invHeight = 1.f / float(frame.height);
    parallelRows(frame.height, [&](int begin, int end) {
        thread_local std::vector<Color> colors;
        colors.resize(std::size_t(frame.width));
        for (int j = begin; j < end; ++j) {
            rowShader(j, 1 - (float(j) + 0.5f) * invHeight, colors.data());
            storeRow(colors.data(), frame.width, frame.out.data + std::ptrdiff_t(j) * frame.out.stride);
        }
    });
}

// Runs shader(i, j, x, y) -> Color for every output pixel.
template <class Shader> void shade(const Frame& frame, Shader&& shader) {
    const float invWidth = 1.f / float(frame.width);
    shadeRows(frame, [&](int j, float y, Color* row) {
        for (int i = 0; i < frame.width; ++i)
            row[i] = shader(i, j, (float(i) + 0.5f) * invWidth, y);
    });
}

// Per-thread float scratch rows for kernels that first compute coordinates for a whole row in a
// loop the compiler can vectorise, then sample.
inline float* scratchRow(int slot, int width) {
    thread_local std::vector<float> rows[4];
    rows[slot].resize(std::size_t(width));
    return rows[slot].data();
}

// Per-thread colour scratch rows, for samples taken a row at a time.
inline Color* scratchColors(int slot, int width) {
    thread_local std::vector<Color> rows[2];
    rows[slot].resize(std::size_t(width));
    return rows[slot].data();
}

} // namespace transitions

namespace transitions {

// Linear ramp across the picture along a direction: 0 at the corner opposite to (dx, dy), 1 at
// the corner it points to.
class DirectionalRamp {
  public:
    DirectionalRamp(float dx, float dy) {
        const float len = length(dx, dy);
        vx_ = dx / len;
        vy_ = dy / len;
        const float sum = std::abs(vx_) + std::abs(vy_);
        vx_ /= sum;
        vy_ /= sum;
    }
    float at(float x, float y) const { return vx_ * (x - 0.5f) + vy_ * (y - 0.5f) + 0.5f; }

  private:
    float vx_, vy_;
};

} // namespace transitions
