#pragma once

#include "Harmony.h"
#include "Score.h"

#include <vector>

namespace songs {

// The traditional "Happy Birthday to You" melody (public domain), one verse: a lead-in bar whose last
// beat holds the pick-up, then the eight bars of the tune. In three, or in four with every bar's
// beats stretched to 3 + 3 + 2 eighths for the dance styles.
struct BirthdayVerse {
    std::vector<Note> melody; // keys relative to the tonic at middle C, ticks from the verse's start
    std::vector<std::pair<int64_t, Chord>> harmony; // chord changes, ticks from the verse's start
    int64_t length;
};

BirthdayVerse birthdayVerse(const Key& key, int beatsPerBar);

// The tag that ends a birthday song: "… birthday to you" over IV, I–V7, and a held I.
BirthdayVerse birthdayTag(const Key& key, int beatsPerBar);

} // namespace songs
