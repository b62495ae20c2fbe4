/*
 * Turns an RGBA picture into three planes that hold coverage and colour already multiplied by it,
 * and blends them onto a YUV 4:2:0 frame in integer arithmetic. fromImage() does the costly work
 * once: the conversion, the halving of the chroma and the search for each row's covered span.
 * blendOnto() then visits only those spans. WritablePicture supplies the frame to blend onto, one
 * buffer that each copy() overwrites.
 */
#include "platform/media/YuvOverlay.h"

#include <algorithm>

Result<YuvOverlay> YuvOverlay::fromImage(const QImage& picture, AVColorSpace space) {
    const int w = picture.width(), h = picture.height();
    if (w < 2 || h < 2) return failure("The overlay is empty");
    // Straight (not premultiplied) colours for the conversion; coverage is applied after.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    ffmpeg::FramePtr yuv = ffmpeg::makeFrame();
    if (!yuv) return failure("Out of memory for the overlay");
    // Chroma is kept at full resolution here so that it can be averaged by coverage below; halving
    // it in the conversion would mix in the colour of transparent pixels.
    yuv->format = AV_PIX_FMT_YUV444P;
    yuv->width = w;
    yuv->height = h;
    if (av_frame_get_buffer(yuv.get(), 0) < 0) return failure("Out of memory for the overlay");
    ffmpeg::SwsPtr scaler(sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV444P, SWS_POINT, nullptr,
                                         nullptr, nullptr));
    if (!scaler) return failure("Cannot convert the overlay");
    ffmpeg::setYuvMatrix(scaler.get(), space, h, true);
    // libswscale may read past the end of the last row: convert from a padded copy.
    std::vector<uint8_t> padded(size_t(w) * 4 * size_t(h) + AV_INPUT_BUFFER_PADDING_SIZE);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.constScanLine(y), size_t(w) * 4, padded.begin() + ptrdiff_t(y) * w * 4);
    const uint8_t* source[1] = {padded.data()};
    const int sourceStride[1] = {w * 4};
    sws_scale(scaler.get(), source, sourceStride, 0, h, yuv->data, yuv->linesize);

    YuvOverlay overlay;
    overlay.width_ = w;
    overlay.height_ = h;
    Plane& luma = overlay.luma_;
    luma.width = w;
    luma.height = h;
    luma.alpha.resize(size_t(w) * h);
    luma.weighted.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba.constScanLine(y);
        const uint8_t* values = yuv->data[0] + ptrdiff_t(y) * yuv->linesize[0];
        for (int x = 0; x < w; ++x) {
            const uint8_t a = row[x * 4 + 3];
            luma.alpha[size_t(y) * w + x] = a;
            // At most 255 × 255 = 65025, which fits in 16 bits.
            luma.weighted[size_t(y) * w + x] = uint16_t(a * values[x]);
        }
    }
    // Chroma: each sample covers 2 × 2 pixels; coverage and weighted colour are their means.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (Plane* plane : {&overlay.blue_, &overlay.red_}) {
        plane->width = cw;
        plane->height = ch;
        plane->alpha.resize(size_t(cw) * ch);
        plane->weighted.resize(size_t(cw) * ch);
    }
    for (int cy = 0; cy < ch; ++cy)
        for (int cx = 0; cx < cw; ++cx) {
            int alpha = 0, blue = 0, red = 0, count = 0;
            for (int y = 2 * cy; y < std::min(h, 2 * cy + 2); ++y)
                for (int x = 2 * cx; x < std::min(w, 2 * cx + 2); ++x) {
                    const int a = luma.alpha[size_t(y) * w + x];
                    alpha += a;
                    blue += a * yuv->data[1][ptrdiff_t(y) * yuv->linesize[1] + x];
                    red += a * yuv->data[2][ptrdiff_t(y) * yuv->linesize[2] + x];
                    ++count;
                }
            const size_t i = size_t(cy) * cw + cx;
            // One opaque pixel with a blue value of 200 among four clear ones' places, three of
            // them empty, gives coverage (255 + 2) / 4 = 64 and weighted blue (51000 + 2) / 4 =
            // 12750.
            overlay.blue_.alpha[i] = overlay.red_.alpha[i] = uint8_t((alpha + count / 2) / count);
            overlay.blue_.weighted[i] = uint16_t((blue + count / 2) / count);
            overlay.red_.weighted[i] = uint16_t((red + count / 2) / count);
        }
    // Spans are read from the coverage, so this must follow the filling of all three planes.
    for (Plane* plane : {&overlay.luma_, &overlay.blue_, &overlay.red_})
        plane->findSpans();
    overlay.empty_ = std::all_of(luma.spans.begin(), luma.spans.end(),
                                 [](const auto& span) { return span.first >= span.second; });
    return overlay;
}

// Finds the part of each row from the first to the last covered pixel: coverage 0 0 90 0 50 0
// gives {2, 5}, with the gap inside kept. A clear row gives {width, width}, which the blend loop
// skips.
void YuvOverlay::Plane::findSpans() {
    spans.assign(size_t(height), {0, 0});
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = alpha.data() + ptrdiff_t(y) * width;
        int first = 0, end = width;
        while (first < width && row[first] == 0)
            ++first;
        while (end > first && row[end - 1] == 0)
            --end;
        spans[size_t(y)] = {first, end};
    }
}

void YuvOverlay::Plane::blendOnto(uint8_t* pixels, int stride) const {
    for (int y = 0; y < height; ++y) {
        const auto [first, end] = spans[size_t(y)];
        uint8_t* out = pixels + ptrdiff_t(y) * stride;
        const uint8_t* a = alpha.data() + ptrdiff_t(y) * width;
        const uint16_t* weightedRow = weighted.data() + ptrdiff_t(y) * width;
        for (int x = first; x < end; ++x) {
            // (source × (255 − a) + a × overlay) / 255, rounded.
            const uint32_t sum = uint32_t(out[x]) * uint32_t(255 - a[x]) + weightedRow[x] + 128;
            // Adding sum / 256 before the shift divides by 255 without a division. Source 100 with
            // coverage 64 and weighted colour 12750: 19100 + 12750 + 128 = 31978, plus 124 is
            // 32102, shifted gives 125.
            out[x] = uint8_t((sum + (sum >> 8)) >> 8);
        }
    }
}

// The frame must be writable YUV 4:2:0 of the overlay's size, since rows and spans come from the
// overlay and not from the frame.
void YuvOverlay::blendOnto(AVFrame* frame) const {
    if (empty_) return;
    luma_.blendOnto(frame->data[0], frame->linesize[0]);
    blue_.blendOnto(frame->data[1], frame->linesize[1]);
    red_.blendOnto(frame->data[2], frame->linesize[2]);
}

AVFrame* WritablePicture::copy(const AVFrame* decoded) {
    if (!frame_) {
        frame_ = ffmpeg::makeFrame();
        if (!frame_) return nullptr;
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = width_;
        frame_->height = height_;
        if (av_frame_get_buffer(frame_.get(), 0) < 0) {
            // Dropping the frame without buffers makes the next call try the allocation again.
            frame_.reset();
            return nullptr;
        }
    }
    if (decoded->format == AV_PIX_FMT_YUV420P && decoded->width == width_ && decoded->height == height_) {
        av_frame_copy(frame_.get(), decoded);
    } else {
        // The scaler is kept between calls and rebuilt only when the decoded size or format
        // changes.
        scaler_.reset(sws_getCachedContext(scaler_.release(), decoded->width, decoded->height,
                                           AVPixelFormat(decoded->format), width_, height_,
                                           AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!scaler_) return nullptr;
        sws_scale(scaler_.get(), decoded->data, decoded->linesize, 0, decoded->height, frame_->data,
                  frame_->linesize);
    }
    // av_frame_copy and sws_scale write only pixels, so the colour space has to be carried over
    // separately.
    frame_->colorspace = decoded->colorspace;
    frame_->color_range = AVCOL_RANGE_MPEG;
    return frame_.get();
}
