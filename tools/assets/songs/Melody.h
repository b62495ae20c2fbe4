#pragma once

#include "Random.h"
#include "Recipe.h"
#include "Section.h"

#include <vector>

namespace songs {

// Composes an eight-bar phrase over the section's chords: a two-bar motif, its repetition over the
// next chords, a contrasting answer, and a cadence that settles on a chord tone.
std::vector<Note> composePhrase(const std::vector<ChordSpan>& chords, int64_t start, const Key& key,
                                int beatsPerBar, Motion motion, Random& random);

// The melody of the ending: chord tones stepping down to the tonic, which is held.
std::vector<Note> composeCadenceMelody(const std::vector<ChordSpan>& chords, const Key& key);

} // namespace songs
