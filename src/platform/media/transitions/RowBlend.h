#pragma once

// Row pieces for kernels that split a row into runs: runs showing one picture unchanged are copied,
// only the runs between are blended.

#include "platform/media/transitions/CentredSpan.h"
#include "platform/media/transitions/PixelCopy.h"
#include "platform/media/transitions/Simd.h"

#include <cstdint>

namespace transitions {

// Copies the pixels of columns `span` of one row to `out`, opaque (copyOpaque() by columns).
void copyOpaque(const uint8_t* row, Span span, uint8_t* out);

// Fills columns `span` of one row with `pixel` (four bytes, alpha included).
void fillRow(const uint8_t* pixel, Span span, uint8_t* out);

// For the columns `span` of one row: out = from + weight · (to − from) per colour, rounded to 8 bits
// and opaque. The same arithmetic as mix() of two unpacked pixels followed by store(), so a kernel
// gives the same pixels whether it blends with this or pixel by pixel.
void blendRow(SimdPath path, const uint8_t* from, const uint8_t* to, const float* weights, Span span,
              uint8_t* out);

} // namespace transitions
