#pragma once
// A transparent picture made ready to lay over decoded YUV 4:2:0 pictures
// without converting them to RGB: its colours are converted once, multiplied
// by their coverage, and kept per plane only where they cover something (runs
// of covered pixels per row), so that laying it over a picture touches only
// those pixels and a sparse overlay takes little memory.
#include "platform/foundation/Result.h"
#include "platform/media/FFmpeg.h"

#include <QImage>
#include <cstdint>
#include <vector>

class YuvOverlay {
  public:
    // From a picture at the frame size, in any format with alpha; the colours
    // are converted with the YUV matrix for frames of colour space `space` (as
    // the engine reads such frames: BT.709 when unknown and taller than 576 lines).
    static Result<YuvOverlay> fromImage(const QImage& picture, AVColorSpace space);

    int width() const { return width_; }
    int height() const { return height_; }
    // True when no pixel is covered.
    bool isEmpty() const { return luma_.runs.empty(); }
    // The memory the overlay holds.
    size_t byteSize() const;

    // Lays the overlay over `frame` in place: a writable YUV420P picture of the overlay's size.
    void blendOnto(AVFrame* frame) const;

  private:
    // One plane: runs of covered pixels, and for their pixels, run after run,
    // the coverage (0…255) and coverage × value.
    struct Plane {
        struct Run {
            int row = 0, first = 0, count = 0;
            size_t offset = 0; // of the run's first pixel in alpha and weighted
        };
        std::vector<Run> runs;
        std::vector<uint8_t> alpha;
        std::vector<uint16_t> weighted;
        // Adds the covered runs of one row (`alpha` and `weighted` hold `width` pixels).
        void addRow(int row, const uint8_t* alpha, const uint16_t* weighted, int width);
        void blendOnto(uint8_t* pixels, int stride) const;
    };

    int width_ = 0;
    int height_ = 0;
    Plane luma_;
    Plane blue_; // U
    Plane red_;  // V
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
