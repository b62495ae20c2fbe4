#pragma once
// Where each picture of a slideshow lies in time: every photo holds for the
// hold duration, and each gap between two photos is a transition of the
// transition duration. At a fixed frame rate this gives an exact frame plan.
#include "platform/foundation/MediaTime.h"

#include <cstdint>
#include <vector>

struct SlideshowTimeline {
    struct Segment {
        int photo;       // the photo shown (the outgoing one during a transition)
        bool transition; // true: blends photo → photo + 1
        int64_t frames;
    };

    SlideshowTimeline(int photoCount, double holdSeconds, double transitionSeconds, int framesPerSecond);
    // Each photo holds for its own number of frames, each gap k takes transitionFrames[k] (one fewer
    // than the holds).
    SlideshowTimeline(const std::vector<int64_t>& holdFrames, const std::vector<int64_t>& transitionFrames,
                      int framesPerSecond);

    const std::vector<Segment>& segments() const { return segments_; }
    int64_t totalFrames() const { return totalFrames_; }
    MediaTime duration() const { return MediaTime(totalFrames_, fps_); }
    // Progress of transition frame `i` of `frames`: strictly between 0 and 1, so
    // that the held photos are not shown twice.
    static double progress(int64_t i, int64_t frames) { return double(i + 1) / double(frames + 1); }

  private:
    std::vector<Segment> segments_;
    int64_t totalFrames_ = 0;
    int fps_;
};
