#include "platform/media/transitions/RowBlend.h"

#include "platform/media/transitions/Shading.h"

#include <cstring>

namespace transitions {

void copyOpaque(const uint8_t* row, Span span, uint8_t* out) {
    for (int i = span.begin; i < span.end; ++i) {
        uint32_t word;
        std::memcpy(&word, row + 4 * i, 4);
        word |= 0xFF000000u; // alpha is the fourth byte
        std::memcpy(out + 4 * i, &word, 4);
    }
}

namespace {
// A plain loop, inlined into each vector path's copy of the caller; as parameters (not fields of a
// lambda, which the byte stores might overwrite) the pointers stay in registers.
inline void blendPixels(const uint8_t* from, const uint8_t* to, const float* weights, int begin, int end,
                        uint8_t* out) {
    for (int i = begin; i < end; ++i) {
        const float weight = weights[i];
        for (int c = 0; c < 3; ++c) {
            const float a = float(from[4 * i + c]) * (1.f / 255), b = float(to[4 * i + c]) * (1.f / 255);
            out[4 * i + c] = uint8_t(clamp01(mix(a, b, weight)) * 255 + 0.5f);
        }
        out[4 * i + 3] = 255;
    }
}
} // namespace

void blendRow(SimdPath path, const uint8_t* from, const uint8_t* to, const float* weights, Span span,
              uint8_t* out) {
    vectorised(path, [&] { blendPixels(from, to, weights, span.begin, span.end, out); });
}

} // namespace transitions
