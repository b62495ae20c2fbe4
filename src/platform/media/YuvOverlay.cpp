#include "platform/media/YuvOverlay.h"

#include <algorithm>

namespace {

// Uncovered stretches shorter than this stay inside one run: fewer, longer runs.
constexpr int kRunGap = 16;

// Limited-range YUV from RGB for one matrix: Y = 16 + luma · rgb, U and V = 128 + row · rgb.
struct YuvMatrix {
    double luma[3], blue[3], red[3];
};

YuvMatrix matrixFor(AVColorSpace space, int height) {
    bool bt709 = height > 576;
    if (space == AVCOL_SPC_BT709)
        bt709 = true;
    else if (space == AVCOL_SPC_BT470BG || space == AVCOL_SPC_SMPTE170M)
        bt709 = false;
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    const double y = 219.0 / 255.0, c = 224.0 / 255.0;
    return {{kr * y, kg * y, kb * y},
            {-kr / (2 * (1 - kb)) * c, -kg / (2 * (1 - kb)) * c, 0.5 * c},
            {0.5 * c, -kg / (2 * (1 - kr)) * c, -kb / (2 * (1 - kr)) * c}};
}

// coverage × (offset + row · straight colour), from the premultiplied colour
// (coverage × straight colour = 255 × premultiplied colour).
uint16_t weigh(const double row[3], double offset, int a, int r, int g, int b) {
    const double value = a * offset + 255 * (row[0] * r + row[1] * g + row[2] * b);
    return uint16_t(std::clamp(value + 0.5, 0.0, 65535.0));
}

} // namespace

Result<YuvOverlay> YuvOverlay::fromImage(const QImage& picture, AVColorSpace space) {
    const int w = picture.width(), h = picture.height();
    if (w < 2 || h < 2) return failure("The overlay is empty");
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (argb.isNull()) return failure("Out of memory for the overlay");
    const YuvMatrix m = matrixFor(space, h);

    YuvOverlay overlay;
    overlay.width_ = w;
    overlay.height_ = h;
    const int cw = (w + 1) / 2;
    const size_t lumaWidth = size_t(w), chromaWidth = size_t(cw);
    std::vector<uint8_t> alpha(lumaWidth * 2), chromaAlpha(chromaWidth);
    std::vector<uint16_t> luma(lumaWidth), blue(chromaWidth), red(chromaWidth);
    std::vector<int> sumAlpha(chromaWidth), sumBlue(chromaWidth), sumRed(chromaWidth), count(chromaWidth);
    // Two rows of luma at a time, then the chroma row they share: each chroma
    // sample's coverage and weighted colour are the means of its 2 × 2 pixels.
    for (int y0 = 0; y0 < h; y0 += 2) {
        const int rows = std::min(2, h - y0);
        for (std::vector<int>* sums : {&sumAlpha, &sumBlue, &sumRed, &count})
            std::fill(sums->begin(), sums->end(), 0);
        for (int dy = 0; dy < rows; ++dy) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y0 + dy));
            uint8_t* a = alpha.data() + size_t(dy) * w;
            for (int x = 0; x < w; ++x) {
                const QRgb p = line[x];
                const int pa = qAlpha(p), r = qRed(p), g = qGreen(p), b = qBlue(p);
                a[x] = uint8_t(pa);
                const size_t c = size_t(x / 2);
                ++count[c];
                if (pa == 0) {
                    luma[size_t(x)] = 0;
                    continue;
                }
                luma[size_t(x)] = weigh(m.luma, 16, pa, r, g, b);
                sumAlpha[c] += pa;
                sumBlue[c] += weigh(m.blue, 128, pa, r, g, b);
                sumRed[c] += weigh(m.red, 128, pa, r, g, b);
            }
            overlay.luma_.addRow(y0 + dy, a, luma.data(), w);
        }
        for (int c = 0; c < cw; ++c) {
            const int n = count[size_t(c)];
            chromaAlpha[size_t(c)] = uint8_t((sumAlpha[size_t(c)] + n / 2) / n);
            blue[size_t(c)] = uint16_t((sumBlue[size_t(c)] + n / 2) / n);
            red[size_t(c)] = uint16_t((sumRed[size_t(c)] + n / 2) / n);
        }
        overlay.blue_.addRow(y0 / 2, chromaAlpha.data(), blue.data(), cw);
        overlay.red_.addRow(y0 / 2, chromaAlpha.data(), red.data(), cw);
    }
    return overlay;
}

size_t YuvOverlay::byteSize() const {
    size_t bytes = sizeof(YuvOverlay);
    for (const Plane* plane : {&luma_, &blue_, &red_})
        bytes += plane->runs.size() * sizeof(Plane::Run) + plane->alpha.size() * 3;
    return bytes;
}

void YuvOverlay::Plane::addRow(int row, const uint8_t* rowAlpha, const uint16_t* rowWeighted, int width) {
    int x = 0;
    while (x < width) {
        while (x < width && rowAlpha[x] == 0)
            ++x;
        if (x == width) break;
        const int first = x;
        int end = x, gap = 0;
        for (; x < width && gap < kRunGap; ++x) {
            if (rowAlpha[x] == 0) {
                ++gap;
            } else {
                gap = 0;
                end = x + 1;
            }
        }
        x = end;
        runs.push_back({row, first, end - first, alpha.size()});
        alpha.insert(alpha.end(), rowAlpha + first, rowAlpha + end);
        weighted.insert(weighted.end(), rowWeighted + first, rowWeighted + end);
    }
}

void YuvOverlay::Plane::blendOnto(uint8_t* pixels, int stride) const {
    for (const Run& run : runs) {
        uint8_t* out = pixels + ptrdiff_t(run.row) * stride + run.first;
        const uint8_t* a = alpha.data() + run.offset;
        const uint16_t* w = weighted.data() + run.offset;
        for (int x = 0; x < run.count; ++x) {
            // (source × (255 − a) + a × overlay) / 255, rounded.
            const uint32_t sum = uint32_t(out[x]) * uint32_t(255 - a[x]) + w[x] + 128;
            out[x] = uint8_t((sum + (sum >> 8)) >> 8);
        }
    }
}

void YuvOverlay::blendOnto(AVFrame* frame) const {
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
            frame_.reset();
            return nullptr;
        }
    }
    // The copy is always limited range, as the engine writes its movies.
    const bool fullRange = decoded->color_range == AVCOL_RANGE_JPEG;
    if (decoded->format == AV_PIX_FMT_YUV420P && decoded->width == width_ && decoded->height == height_ &&
        !fullRange) {
        av_frame_copy(frame_.get(), decoded);
    } else {
        scaler_.reset(sws_getCachedContext(scaler_.release(), decoded->width, decoded->height,
                                           AVPixelFormat(decoded->format), width_, height_,
                                           AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!scaler_) return nullptr;
        if (fullRange) {
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(scaler_.get(), coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
        }
        sws_scale(scaler_.get(), decoded->data, decoded->linesize, 0, decoded->height, frame_->data,
                  frame_->linesize);
    }
    frame_->colorspace = decoded->colorspace;
    frame_->color_range = AVCOL_RANGE_MPEG;
    return frame_.get();
}
