/*
 * Turns a nominal rate into an exact fraction and divides durations in integers, so long movies
 * gather no floating-point drift.
 */
#include "platform/media/FrameTiming.h"

#include "platform/media/FFmpeg.h"

MediaTime frameDurationOf(const AssetTrack& track) {
    if (track.nominalFrameRate() <= 0) return MediaTime(1, 30);
    const AVRational frame = av_d2q(1.0 / track.nominalFrameRate(), 1000000);
    return MediaTime(frame.num, frame.den);
}

int64_t frameCountFor(const MediaTime& duration, const MediaTime& frameDuration) {
    // For example 6000/600 s at 1/30 s gives 6000 × 30 / (600 × 1) = 300 frames.
    return av_rescale_rnd(duration.value(), frameDuration.timescale(),
                          int64_t(duration.timescale()) * frameDuration.value(), AV_ROUND_NEAR_INF);
}
