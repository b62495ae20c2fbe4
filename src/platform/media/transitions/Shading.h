#pragma once

// Building blocks shared by the kernels: colours as 4-lane float vectors, bilinear picture
// sampling with clamp-to-edge, the shading helpers of the effect formulas, and the row loop that
// maps every output pixel to uv coordinates (origin bottom-left, y up).

#include "platform/media/transitions/RowPool.h"
#include "platform/media/transitions/Transitions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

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
inline float fract(float v) {
    return v - std::floor(v);
}
inline float modulo(float v, float m) {
    return v - m * std::floor(v / m);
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

inline Color unpack(const uint8_t* pixel) {
    Bytes4 bytes;
    std::memcpy(&bytes, pixel, 4);
    return __builtin_convertvector(bytes, Color) * (1.f / 255);
}

// Clamps to [0, 1], rounds to 8 bits and writes an opaque pixel; NaN becomes 0.
inline void store(uint8_t* pixel, Color c) {
    for (int k = 0; k < 3; ++k)
        pixel[k] = uint8_t(clamp01(c[k]) * 255 + 0.5f);
    pixel[3] = 255;
}

// Read access to one picture: exact pixels and bilinear samples at uv positions.
class Picture {
  public:
    explicit Picture(ImageView view)
        : data_(view.data), stride_(view.stride), width_(view.width), height_(view.height),
          lastColumn_(view.width - 1), lastRow_(view.height - 1) {}

    Color pixel(int i, int j) const { return unpack(data_ + std::ptrdiff_t(j) * stride_ + 4 * i); }

    // Bilinear sample at uv; positions outside the picture take the nearest border colour.
    Color at(float u, float v) const {
        float x = u * float(width_) - 0.5f;
        float y = (1 - v) * float(height_) - 0.5f;
        // Keeps the integer conversion in range for far-off (or NaN) positions.
        x = x > -1 ? (x < float(width_) ? x : float(width_)) : -1;
        y = y > -1 ? (y < float(height_) ? y : float(height_)) : -1;
        const float xFloor = std::floor(x), yFloor = std::floor(y);
        const float fx = x - xFloor, fy = y - yFloor;
        const int x0 = int(xFloor), y0 = int(yFloor);
        const int xa = clampColumn(x0), xb = clampColumn(x0 + 1);
        const int ya = clampRow(y0), yb = clampRow(y0 + 1);
        const Color top = mix(pixel(xa, ya), pixel(xb, ya), fx);
        const Color bottom = mix(pixel(xa, yb), pixel(xb, yb), fx);
        return mix(top, bottom, fy);
    }

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int clampColumn(int i) const { return i < 0 ? 0 : (i > lastColumn_ ? lastColumn_ : i); }
    int clampRow(int j) const { return j < 0 ? 0 : (j > lastRow_ ? lastRow_ : j); }

    const uint8_t* data_;
    int stride_, width_, height_, lastColumn_, lastRow_;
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

// Runs shader(i, j, x, y) -> Color for every output pixel, rows split across the pool. Each row is
// shaded into a float buffer first: float stores cannot alias the frame, so the compiler keeps
// the shader's inputs in registers, and the conversion to bytes runs as one vector loop.
template <class Shader> void shade(const Frame& frame, Shader&& shader) {
    const float invWidth = 1.f / float(frame.width), invHeight = 1.f / float(frame.height);
    parallelRows(frame.height, [&](int begin, int end) {
        thread_local std::vector<Color> colors;
        colors.resize(std::size_t(frame.width));
        Color* row = colors.data();
        for (int j = begin; j < end; ++j) {
            const float y = 1 - (float(j) + 0.5f) * invHeight;
            for (int i = 0; i < frame.width; ++i)
                row[i] = shader(i, j, (float(i) + 0.5f) * invWidth, y);
            storeRow(row, frame.width, frame.out.data + std::ptrdiff_t(j) * frame.out.stride);
        }
    });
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
