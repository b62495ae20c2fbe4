#pragma once
// A transparent picture made ready to lay over decoded YUV 4:2:0 pictures
// without converting them to RGB: its colours are converted once, multiplied
// by their coverage, and kept per plane with the rows' visible spans, so that
// laying it over a picture touches only the pixels it covers.
#include "platform/foundation/Result.h"
#include "platform/media/FFmpeg.h"

#include <QImage>
#include <cstdint>
#include <vector>

class YuvOverlay {
  public:
    // From a picture at the frame size, in any format with alpha; the colours
    // are converted with the YUV matrix for frames of colour space `space`.
    static Result<YuvOverlay> fromImage(const QImage& picture, AVColorSpace space);

    int width() const { return width_; }
    int height() const { return height_; }
    // True when no pixel is covered.
    bool isEmpty() const { return empty_; }

    // Lays the overlay over `frame` in place: a writable YUV420P picture of the overlay's size.
    void blendOnto(AVFrame* frame) const;

  private:
    // One plane of the overlay: coverage (0…255) and coverage × value, per pixel,
    // and per row the first and one past the last covered pixel.
    struct Plane {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
        std::vector<uint16_t> weighted;
        std::vector<std::pair<int, int>> spans;
        void findSpans();
        void blendOnto(uint8_t* pixels, int stride) const;
    };

    int width_ = 0;
    int height_ = 0;
    bool empty_ = true;
    Plane luma_;
    Plane blue_; // U
    Plane red_;  // V (shares the chroma coverage of U)
};

// Copies decoded pictures into one writable YUV420P frame of a fixed size (the
// decoder keeps its own pictures as references), converting and scaling only
// the pictures that need it.
class WritablePicture {
  public:
    WritablePicture(int width, int height) : width_(width), height_(height) {}
    // The copy of `decoded`, valid until the next call; null when memory runs out.
    AVFrame* copy(const AVFrame* decoded);

  private:
    int width_;
    int height_;
    ffmpeg::FramePtr frame_;
    ffmpeg::SwsPtr scaler_;
};
