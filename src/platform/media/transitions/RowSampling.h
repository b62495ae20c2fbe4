#pragma once

#include "platform/media/transitions/Shading.h"
#include "platform/media/transitions/Simd.h"

namespace transitions {

// Bilinear samples of `picture` for a row of output pixels at continuous pixel positions
// (columns[k], rows[k]) (see Picture::columnPosition), exactly as Picture::at gives them. The AVX2
// path computes eight pixels' spans at once and loads each row's two corners as one pixel pair;
// the baseline samples one pixel at a time.
void sampleRow(const Picture& picture, const float* columns, const float* rows, int count, Color* out,
               SimdPath path);

// Planes of red, green and blue channels, one float per pixel each.
struct RowPlanes {
    float *red, *green, *blue;
};

// The same samples as sampleRow(), as planes: for loops that go on to work on whole rows of a channel.
void sampleRowPlanes(const Picture& picture, const float* columns, const float* rows, int count,
                     RowPlanes out, SimdPath path);

} // namespace transitions
