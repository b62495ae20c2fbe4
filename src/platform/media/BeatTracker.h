#pragma once
// Finds the beats and bars of a song of the user's own with aubio's beat tracker: the song decoded
// (from its first sample, any encoder delay skipped), its beats tracked, gaps in them filled and
// the ends extended at the song's tempo, the bar starts chosen where the beats are most accented.
// A song whose onsets do not follow the beats (speech, ambient sound) has no clear beat.
//
// Runs on the calling thread (a job's): a 4-minute song takes a second or two.
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/BeatMap.h"

#include <functional>
#include <vector>

namespace BeatTracker {

constexpr int sampleRate = 48000;

// The beats of the first sound stream of `song`; fails when it cannot be read (or `cancelled`
// answers true, which is asked now and then).
Result<BeatMap> track(const Url& song, const std::function<bool()>& cancelled = {});

// The beats of mono sound at `sampleRate`.
BeatMap track(const std::vector<float>& mono);

} // namespace BeatTracker
