#pragma once
// An animated GIF as a keyframe animation of a layer's contents: the GIF's
// pictures (each the whole canvas after its frame has been laid down, with the
// earlier frames' disposal applied) become the values, and the delays their key
// times. The animation runs from the start of the movie and repeats for ever.
#include "platform/foundation/Url.h"
#include "platform/media/Layer.h"

#include <optional>

// The largest amount of picture memory (frames × width × height × 4 bytes) one
// GIF may take; a larger GIF is refused, as is one wider or taller than
// kGifMaximumSide.
constexpr qint64 kGifMemoryCap = 512LL * 1024 * 1024;
constexpr int kGifMaximumSide = 8192;

// None when the file cannot be read as a GIF (logged), is cut short, is too large,
// or holds no picture that decodes. Frames that do not decode are left out. When
// every delay is zero the frames are spaced evenly at 10 frames per second.
std::optional<KeyframeAnimation> makeGifAnimation(const Url& gifFile);
