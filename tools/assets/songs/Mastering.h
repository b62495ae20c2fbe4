#pragma once

#include "Audio.h"
#include "Recipe.h"

namespace songs {

// Makes songs sit at the same loudness and loop cleanly: rumble below 30 Hz is removed and a shelf
// under 120 Hz lightens the low end as far as the style asks, the level is set from the loudness of
// the music (quiet passages gated out), true peaks (4× oversampled) are held under −1.5 dBTP by a
// look-ahead limiter, the start gets a short fade-in, the end a fade-out over the ringing last chord,
// and what is left below −50 dBFS after it is cut off but for a moment, so the song starts again
// without a gap.
void master(StereoAudio& audio, double fadeOutSeconds, LowEnd lowEnd);

constexpr double targetLoudnessDb = -16.0; // gated RMS of the finished song
constexpr double peakCeilingDb = -1.5;     // dBTP; the MP3 encoder overshoots by a few tenths
constexpr double silenceDb = -50.0;        // below this the end counts as silence

} // namespace songs
