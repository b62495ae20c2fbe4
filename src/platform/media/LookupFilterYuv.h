#pragma once
// A look applied to a limited-range YUV 4:2:0 picture, as decoders give them:
// each pair of rows goes to full-range RGB, through the look, and back, with
// the colour of each 2 × 2 block the mean of its four recoloured pixels. Rows
// are shared among the row pool's threads; nothing is scaled.
#include "platform/media/LookupFilter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

// Writes `in` (YUV420P, limited range, colours in `inSpace`) recoloured into `out`
// (YUV420P of the same size, BT.709 limited range).
void filterYuv420(const LookupFilter& look, const AVFrame* in, AVColorSpace inSpace, AVFrame* out);
