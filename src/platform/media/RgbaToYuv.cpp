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

// Plain loops over one row, inlined into each vector path's copy of the caller; as parameters (not
// fields of a lambda, which the byte stores might overwrite) the pointers stay in registers.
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
        transitions::vectorised(path, [&] {
            lumaRow(top, yTop, width);
            lumaRow(bottom, yBottom, width);
            chromaRow(top, bottom, u, v, width / 2);
        });
    }
}
