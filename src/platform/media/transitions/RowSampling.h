#pragma once

#include "platform/media/transitions/Shading.h"
#include "platform/media/transitions/Simd.h"

namespace transitions {

// Bilinear samples of `picture` for a row of output pixels at continuous pixel positions
// (columns[k], rows[k]) (see Picture::columnPosition), exactly as Picture::at gives them. The AVX2
// path fetches eight pixels' corners with gathers; the others sample one pixel at a time.
void sampleRow(const Picture& picture, const float* columns, const float* rows, int count, Color* out,
               SimdPath path);

} // namespace transitions
