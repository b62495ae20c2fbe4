#pragma once
// Cutting a slideshow to the beat: each transition starts on a bar line of the song (on a beat where
// the song's bars last longer than 4 s), nearest the usual timing's start, each photo holds at least
// 1.5 s (a transition between close lines is shortened to as little as 0.2 s for it), and the movie
// ends on a bar line within one bar of the length the usual timing gives. The song repeats when shorter than
// the movie, and so do its bar lines.
#include "platform/media/BeatMap.h"

#include <cstdint>
#include <optional>
#include <vector>

struct BeatTiming {
    std::vector<int64_t> holdFrames;       // per photo
    std::vector<int64_t> transitionFrames; // per gap

    static constexpr double shortestHoldSeconds = 1.5;
    static constexpr double longestBarSeconds = 4.0;
    static constexpr double shortestTransitionSeconds = 0.2;

    // The timing of `photoCount` photos cut to `beats`, near the usual one (each photo `holdSeconds`,
    // each transition `transitionSeconds`); none when the song has no clear beat.
    static std::optional<BeatTiming> plan(int photoCount, const BeatMap& beats, double holdSeconds,
                                          double transitionSeconds, int framesPerSecond);
    // The lines cut to within `untilSeconds`: the song's bar starts (or beats), repeated with it.
    static std::vector<double> cutLines(const BeatMap& beats, double untilSeconds);
    // Where each transition starts, in seconds, and where the movie ends.
    std::vector<double> transitionStarts(int framesPerSecond) const;
    double seconds(int framesPerSecond) const;
};
