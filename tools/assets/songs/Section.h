#pragma once

#include "Harmony.h"
#include "Score.h"

#include <vector>

namespace songs {

struct ChordSpan {
    int64_t tick;
    int64_t length;
    Chord chord;
    bool final = false; // the held chord that ends the song
};

// One part of the song's form laid out in time, with its harmony and (for sung sections) its tune.
struct Section {
    char kind;     // 'I' intro, 'A' verse, 'B' chorus, 'O' ending
    int intensity; // 0 (sparse) … 3 (everything plays)
    int64_t start;
    int64_t length;
    std::vector<ChordSpan> chords;
    std::vector<Note> melody; // keys around middle C; channel is set by the voice that plays it

    int64_t end() const { return start + length; }
};

} // namespace songs
