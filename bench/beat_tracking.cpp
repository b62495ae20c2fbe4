// The beat tracking of a song of the user's own: wall time of tracking SONG (decode included),
// against the 2 s target and against decoding the song alone.
//
//   ./bench/beat_tracking SONG [RUNS]
#include "platform/media/AudioFileDecoder.h"
#include "platform/media/BeatTracker.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Only the elapsed time is returned, so the work hands its results out through what it captures.
// The steady clock never steps back when the system time is adjusted.
double secondsOf(const std::function<void()>& work) {
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: beat_tracking SONG [RUNS]\n");
        return 2;
    }
    const Url song = Url::fileURLWithPath(QString::fromLocal8Bit(argv[1]));
    // Text that is not a number reads as 0, and both "0" and "-4" are raised to 1, so at least one
    // run replaces the 1e9 starting values below.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    double decodeBest = 1e9, trackBest = 1e9, songSeconds = 0;
    BeatMap map;
    for (int run = 0; run < runs; ++run) {
        decodeBest = std::min(decodeBest, secondsOf([&] {
                                  AudioFileDecoder decoder(song);
                                  std::vector<float> left(65536), right(65536);
                                  int64_t total = 0;
                                  // Each read overwrites the same two buffers, since only the
                                  // count matters here; a count of zero or less ends the loop.
                                  for (int got; (got = decoder.read(left.data(), right.data(), 65536)) > 0;)
                                      total += got;
                                  songSeconds = double(total) / AudioFileDecoder::sampleRate;
                              }));
        trackBest = std::min(trackBest, secondsOf([&] {
                                 const Result<BeatMap> found = BeatTracker::track(song);
                                 // The copy is made inside the timed work, so it counts towards
                                 // the tracking time.
                                 if (found) map = *found;
                             }));
    }
    std::printf("song %.1f s: %s, %.1f beats a minute, %zu beats, %zu bars of %d\n", songSeconds,
                map.clear ? "clear beat" : "no clear beat", map.beatsPerMinute, map.beats.size(),
                map.bars.size(), map.beatsPerBar);
    std::printf("decode alone %.3f s, tracking %.3f s (best of %d)\n", decodeBest, trackBest, runs);
    // With a best tracking time of 1.5 s and decoding at 0.5 s, this prints 0.75 and 3.00 x.
    std::printf("ratio to the 2 s target: %.2f (target <= 1); to decoding alone: %.2f x\n", trackBest / 2.0,
                trackBest / decodeBest);
    return 0;
}
