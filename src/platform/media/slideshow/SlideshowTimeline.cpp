/*
 * Lays out holds and transitions as one list of segments in showing order, leaving out those of no
 * length, and adds up their frames.
 */
#include "SlideshowTimeline.h"

#include <cmath>

SlideshowTimeline::SlideshowTimeline(int photoCount, double holdSeconds, double transitionSeconds,
                                     int framesPerSecond)
    : fps_(framesPerSecond) {
    // Rounded once per length, so equal holds get equal frames: three photos at 2 s and 0.5 s, 30
    // frames a second, give 60, 15, 60, 15, 60, in all 210.
    const int64_t hold = std::llround(holdSeconds * framesPerSecond);
    const int64_t blend = std::llround(transitionSeconds * framesPerSecond);
    for (int k = 0; k < photoCount; ++k) {
        if (hold > 0) segments_.push_back({k, false, hold});
        if (k + 1 < photoCount && blend > 0) segments_.push_back({k, true, blend});
    }
    for (const Segment& s : segments_)
        totalFrames_ += s.frames;
}

SlideshowTimeline::SlideshowTimeline(const std::vector<int64_t>& holdFrames,
                                     const std::vector<int64_t>& transitionFrames, int framesPerSecond)
    : fps_(framesPerSecond) {
    for (size_t k = 0; k < holdFrames.size(); ++k) {
        if (holdFrames[k] > 0) segments_.push_back({int(k), false, holdFrames[k]});
        // Transitions beyond the last gap are ignored.
        if (k < transitionFrames.size() && k + 1 < holdFrames.size() && transitionFrames[k] > 0)
            segments_.push_back({int(k), true, transitionFrames[k]});
    }
    for (const Segment& s : segments_)
        totalFrames_ += s.frames;
}
