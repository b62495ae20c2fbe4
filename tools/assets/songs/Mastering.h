#pragma once

#include "Audio.h"
#include "Recipe.h"

namespace songs {

// Makes songs sit at the same loudness and loop cleanly: rumble below 30 Hz is removed and a shelf
// under 120 Hz lightens the low end as far as the style asks, the level is set from the loudness of
// the music (quiet passages gated out), true peaks (4× oversampled) are held under −1.5 dBTP by a
// look-ahead limiter, the start gets a short fade-in, silence after the music is cut off but for a
// moment, so the song starts again without a gap, and the last seconds fade out.
void master(StereoAudio& audio, LowEnd lowEnd);

constexpr double targetLoudnessDb = -16.0; // gated RMS of the finished song
constexpr double peakCeilingDb = -1.5;     // dBTP; the MP3 encoder overshoots by a few tenths
constexpr double silenceDb = -50.0;        // below this the end counts as silence

} // namespace songs
