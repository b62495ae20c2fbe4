/*
 * Plans a slideshow in whole frames so that its transitions start, and the movie ends, on lines of
 * the song. cutLines lists the candidate lines over repeated plays; plan goes through the gaps in
 * order, choosing a line for each, and then works out the hold and transition lengths between the
 * chosen frames. The remaining methods add those lengths up again to give times in seconds.
 */
#include "BeatTiming.h"

#include <algorithm>
#include <cmath>

std::vector<double> BeatTiming::cutLines(const BeatMap& beats, double untilSeconds) {
    // With fewer than two bars there is nothing to space the cuts by, so the beats are used as for
    // long bars.
    const bool longBars = beats.barSeconds() > longestBarSeconds || beats.bars.size() < 2;
    const std::vector<double>& lines = longBars ? beats.beats : beats.bars;
    std::vector<double> cut;
    if (lines.empty() || beats.seconds <= 0) return cut;
    // A 10 s song with lines at 1 and 9 gives 1, 9, 11, 19 and 21 for a limit of 25. Lines at or
    // past the song's length are dropped, since they would run into the next repeat.
    for (double start = 0; start < untilSeconds; start += beats.seconds)
        for (const double line : lines)
            if (line < beats.seconds && start + line < untilSeconds) cut.push_back(start + line);
    return cut;
}

std::optional<BeatTiming> BeatTiming::plan(int photoCount, const BeatMap& beats, double holdSeconds,
                                           double transitionSeconds, int framesPerSecond) {
    if (!beats.clear || photoCount < 1) return std::nullopt;
    // Three photos of 2 s with 1 s transitions take 8 s, so lines are gathered up to 76 s, leaving
    // room for cuts that land later than usual.
    const double usual = photoCount * holdSeconds + (photoCount - 1) * transitionSeconds;
    const std::vector<double> lines = cutLines(beats, 2 * usual + 60);
    if (lines.size() < 2) return std::nullopt;
    const auto frameOf = [&](double seconds) { return int64_t(std::llround(seconds * framesPerSecond)); };
    const int64_t blend = frameOf(transitionSeconds), shortest = frameOf(shortestHoldSeconds);
    // Where two lines are closer than a transition and the shortest hold, the transition between
    // them is shortened (to 0.2 s at least) rather than the cut moved a bar on.
    const int64_t shortestBlend = std::min(blend, frameOf(shortestTransitionSeconds));

    // Each transition on the line nearest its usual start that leaves the photo before it its
    // shortest hold; the movie's end likewise.
    std::vector<int64_t> starts; // frames
    int64_t earliest = shortest;
    for (int k = 0; k + 1 < photoCount; ++k) {
        // With 2 s holds and 1 s transitions, the second transition (k = 1) is usually due at 2 ×
        // 2 + 1 = 5 s.
        const double target = (k + 1) * holdSeconds + k * transitionSeconds;
        std::optional<int64_t> best;
        for (const double line : lines) {
            const int64_t frame = frameOf(line);
            if (frame < earliest) continue;
            if (!best || std::abs(line - target) < std::abs(double(*best) / framesPerSecond - target))
                best = frame;
            // Relies on the lines being in ascending order: once a usable line lies past the
            // target, later ones are only farther away.
            if (line > target) break;
        }
        if (!best) return std::nullopt;
        starts.push_back(*best);
        // At 30 fps, with a usual transition of at least 0.2 s, the next line must be 6 + 45 = 51
        // frames on or later.
        earliest = *best + shortestBlend + shortest;
    }
    std::optional<int64_t> end;
    for (const double line : lines) {
        const int64_t frame = frameOf(line);
        if (frame < earliest) continue;
        if (!end || std::abs(line - usual) < std::abs(double(*end) / framesPerSecond - usual)) end = frame;
        if (line > usual) break;
    }
    if (!end) return std::nullopt;

    BeatTiming timing;
    int64_t from = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int64_t next = k + 1 < starts.size() ? starts[k + 1] : *end;
        const int64_t length = std::min(blend, next - starts[k] - shortest);
        timing.holdFrames.push_back(starts[k] - from);
        timing.transitionFrames.push_back(length);
        from = starts[k] + length;
    }
    timing.holdFrames.push_back(*end - from);
    return timing;
}

std::vector<double> BeatTiming::transitionStarts(int framesPerSecond) const {
    std::vector<double> starts;
    int64_t at = 0;
    for (size_t k = 0; k < transitionFrames.size(); ++k) {
        // Summed in frames and divided only for the result, so rounding errors do not build up
        // along the movie.
        at += holdFrames[k];
        starts.push_back(double(at) / framesPerSecond);
        at += transitionFrames[k];
    }
    return starts;
}

double BeatTiming::seconds(int framesPerSecond) const {
    int64_t total = 0;
    for (const int64_t f : holdFrames)
        total += f;
    for (const int64_t f : transitionFrames)
        total += f;
    return double(total) / framesPerSecond;
}
