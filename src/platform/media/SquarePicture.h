#pragma once
// Turns decoded pictures of a track into upright squares: the centred square of
// the stored picture, scaled down to at most `maxSide`, turned by the track's
// preferred transform (quarter turns and mirrors; any other transform is shown
// as stored). Crop and scale happen once per picture; an upright picture whose
// square needs no scaling is handed on without a copy.
#include "platform/foundation/AffineTransform.h"
#include "platform/media/FFmpeg.h"

#include <QSize>

class SquarePicture {
  public:
    SquarePicture(QSize stored, const AffineTransform& preferredTransform, int maxSide);

    // The square's side in pixels: the stored picture's shorter side, at most
    // maxSide, an even number.
    int side() const { return side_; }
    // The square of `frame` (any pixel format); null when memory ran out. Valid
    // until the next call; a writer may keep a reference to it.
    const AVFrame* make(const AVFrame* frame);

  private:
    // Whether the preferred transform leaves the picture as stored.
    bool upright() const { return a_ == 1 && b_ == 0 && c_ == 0 && d_ == 1; }
    void turnPlane(const uint8_t* from, int fromStride, uint8_t* to, int toStride, int size) const;

    int side_;
    // The linear part of the preferred transform, rounded to whole numbers.
    int a_ = 1, b_ = 0, c_ = 0, d_ = 1;
    ffmpeg::FramePtr cropped_;
    ffmpeg::FramePtr scaled_;
    ffmpeg::FramePtr turned_;
    ffmpeg::SwsPtr scaler_;
};
