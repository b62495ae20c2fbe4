#include "platform/media/SquarePicture.h"

#include <algorithm>
#include <cmath>

SquarePicture::SquarePicture(QSize stored, const AffineTransform& t, int maxSide)
    : side_(std::max(2, std::min({stored.width(), stored.height(), maxSide}) / 2 * 2)) {
    const int a = int(std::lround(t.a)), b = int(std::lround(t.b));
    const int c = int(std::lround(t.c)), d = int(std::lround(t.d));
    auto unit = [](int v) { return v >= -1 && v <= 1; };
    // Only quarter turns and mirrors map a square onto itself pixel for pixel.
    if (unit(a) && unit(b) && unit(c) && unit(d) && std::abs(a * d - b * c) == 1) {
        a_ = a;
        b_ = b;
        c_ = c;
        d_ = d;
    }
}

const AVFrame* SquarePicture::make(const AVFrame* frame) {
    cropped_ = ffmpeg::makeFrame();
    if (!cropped_ || av_frame_ref(cropped_.get(), frame) < 0) return nullptr;
    const int shorter = std::min(frame->width, frame->height);
    cropped_->crop_left = size_t(frame->width - shorter) / 2;
    cropped_->crop_right = size_t(frame->width - shorter) - cropped_->crop_left;
    cropped_->crop_top = size_t(frame->height - shorter) / 2;
    cropped_->crop_bottom = size_t(frame->height - shorter) - cropped_->crop_top;
    if (av_frame_apply_cropping(cropped_.get(), AV_FRAME_CROP_UNALIGNED) < 0) return nullptr;
    // The writer scales and converts whatever it is given; only a turn needs the square first.
    if (upright()) return cropped_.get();

    scaler_.reset(sws_getCachedContext(scaler_.release(), cropped_->width, cropped_->height,
                                       AVPixelFormat(cropped_->format), side_, side_, AV_PIX_FMT_YUV420P,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return nullptr;
    if (!scaled_) {
        scaled_ = ffmpeg::makeFrame();
        if (!scaled_) return nullptr;
        scaled_->format = AV_PIX_FMT_YUV420P;
        scaled_->width = side_;
        scaled_->height = side_;
        if (av_frame_get_buffer(scaled_.get(), 0) < 0) return nullptr;
    }
    sws_scale(scaler_.get(), cropped_->data, cropped_->linesize, 0, cropped_->height, scaled_->data,
              scaled_->linesize);
    // A fresh picture each time: the writer may still hold the previous one.
    turned_ = ffmpeg::makeFrame();
    if (!turned_) return nullptr;
    turned_->format = AV_PIX_FMT_YUV420P;
    turned_->width = side_;
    turned_->height = side_;
    if (av_frame_get_buffer(turned_.get(), 0) < 0) return nullptr;
    turnPlane(scaled_->data[0], scaled_->linesize[0], turned_->data[0], turned_->linesize[0], side_);
    for (int plane = 1; plane < 3; ++plane)
        turnPlane(scaled_->data[plane], scaled_->linesize[plane], turned_->data[plane],
                  turned_->linesize[plane], side_ / 2);
    return turned_.get();
}

void SquarePicture::turnPlane(const uint8_t* from, int fromStride, uint8_t* to, int toStride,
                              int size) const {
    // The transform maps stored pixels to shown ones about the square's centre;
    // each shown pixel takes the stored pixel the inverse (its transpose) gives.
    // Coordinates are doubled and measured from the centre to stay whole.
    const int last = size - 1;
    for (int y = 0; y < size; ++y) {
        const int y2 = 2 * y - last;
        uint8_t* row = to + ptrdiff_t(y) * toStride;
        for (int x = 0; x < size; ++x) {
            const int x2 = 2 * x - last;
            const int sx = (a_ * x2 + b_ * y2 + last) / 2;
            const int sy = (c_ * x2 + d_ * y2 + last) / 2;
            row[x] = from[ptrdiff_t(sy) * fromStride + sx];
        }
    }
}
