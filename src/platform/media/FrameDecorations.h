#pragma once
// What lies over every picture of a movie on its way to the encoder, bottom to
// top: a still picture (glitter), an animation stretched over the whole picture
// (a theme) and a still overlay (frame, stickers, captions). Each picture is made
// ready for YUV frames once (the animation's pictures too, each scaled once),
// so laying them over a frame touches only the pixels they cover.
#include "platform/foundation/Result.h"
#include "platform/media/Layer.h"
#include "platform/media/YuvOverlay.h"

#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

struct AVFrame;

class FrameDecorations {
  public:
    struct Layers {
        QImage glitter; // at the picture's size; null: none
        std::optional<KeyframeAnimation> theme;
        QImage overlay; // at the picture's size; null: none
    };

    FrameDecorations() = default;
    // Fails when a still picture is not of the picture's size or memory runs out.
    static Result<FrameDecorations> make(const Layers& layers, QSize picture);

    bool isEmpty() const { return stills_.empty() && theme_.empty(); }
    // Which of the theme's pictures shows at `seconds` (-1: none); frames with the same
    // number and the same picture under them look the same.
    int themePictureAt(double seconds) const;
    // Lays everything showing at `seconds` over `frame`: a writable YUV420P picture of the size.
    void blendOnto(AVFrame* frame, double seconds) const;

  private:
    std::vector<YuvOverlay> stills_; // under the theme: [0] when `glitterBelow_`
    bool glitterBelow_ = false;
    std::vector<YuvOverlay> theme_;
    KeyframeAnimation themeTiming_; // the theme's timing; its values are left empty pictures
};
