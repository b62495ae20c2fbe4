#pragma once
// RGBA pictures (full range, alpha ignored) to YUV 4:2:0 in BT.709 limited
// range, the colours every movie is tagged with. Each chroma sample is the mean
// of the 2 × 2 pixels it covers. Works on pairs of rows, so that parts of one
// picture can be converted on several threads at once.
#include <cstdint>

struct AVFrame;

// Converts row pairs [firstPair, endPair) of `rgba` (width × height, rows top
// first, `stride` bytes apart) into `yuv`, a writable YUV420P frame of the same
// size. Width and height are even.
void rgbaToYuv420(const uint8_t* rgba, int stride, AVFrame& yuv, int firstPair, int endPair);
