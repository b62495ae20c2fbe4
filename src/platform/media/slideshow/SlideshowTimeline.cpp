#include "SlideshowTimeline.h"

#include <cmath>

SlideshowTimeline::SlideshowTimeline(int photoCount, double holdSeconds, double transitionSeconds,
                                     int framesPerSecond)
    : fps_(framesPerSecond) {
    const int64_t hold = std::llround(holdSeconds * framesPerSecond);
    const int64_t blend = std::llround(transitionSeconds * framesPerSecond);
    for (int k = 0; k < photoCount; ++k) {
        if (hold > 0) segments_.push_back({k, false, hold});
        if (k + 1 < photoCount && blend > 0) segments_.push_back({k, true, blend});
    }
    for (const Segment& s : segments_)
        totalFrames_ += s.frames;
}
