#pragma once

#include "Audio.h"

namespace songs {

// Makes songs sit at the same loudness: the level is set from the loudness of the music (quiet
// passages gated out), peaks are held under −1.5 dBFS (about −1 dBFS once encoded) by a look-ahead limiter,
// the start gets a short fade-in and the end a fade-out over the ringing last chord.
void master(StereoAudio& audio, double fadeOutSeconds);

constexpr double targetLoudnessDb = -16.0; // gated RMS of the finished song
constexpr double peakCeilingDb = -1.5;     // the MP3 encoder overshoots by a few tenths

} // namespace songs
