#pragma once
// Cuts a time range out of a movie into a new movie, optionally as an upright
// square clip, in one pass: the pictures are decoded once from the keyframe
// before the range's start, cropped and scaled on the way, and encoded once;
// the sound is cut to the sample. The output is written like every movie of
// the engine (EncoderSettings' highest-quality preset, index in front, no file
// left behind by a failure or a cancel; an older file at the destination is
// replaced only when the new one is complete).
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Url.h"

#include <memory>

struct MovieTrim {
    // The largest side of a square clip, in pixels.
    static constexpr int maximumSquareSide = 1080;

    Url source;
    // An invalid range takes the whole movie; a range reaching past the end is cut there.
    MediaTimeRange range{MediaTime::invalid(), MediaTime::invalid()};
    // The centred square of the picture, its side the shorter side (at most
    // maximumSquareSide), turned upright by the movie's display matrix.
    bool square = false;
    Url destination;

    // The cut, on the calling thread; reports progress and stops when cancelled.
    Done run(MediaJob::Context& context) const;
    // The cut as a job (not yet started), owned by the caller.
    std::unique_ptr<MediaJob> job(const QString& title) const;
};
