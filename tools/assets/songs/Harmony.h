#pragma once

#include <string_view>
#include <vector>

namespace songs {

enum class Mode { Major, Minor, Dorian, Mixolydian, Lydian, Phrygian, HarmonicMinor };

// Pitch classes, C = 0.
enum Pitch { C = 0, Db = 1, D = 2, Eb = 3, E = 4, F = 5, Gb = 6, G = 7, Ab = 8, A = 9, Bb = 10, B = 11 };

struct Key {
    int tonic; // pitch class
    Mode mode;
};

struct Chord {
    int root;                   // pitch class
    std::vector<int> intervals; // semitones above the root, starting with 0

    bool contains(int midiKey) const;
};

// One bar of harmony: one chord, or two chords sharing the bar evenly.
using Bar = std::vector<Chord>;

// Semitones of the mode's scale above its tonic.
const std::vector<int>& scaleSteps(Mode mode);

// Parses Roman numerals relative to the key's own scale: "I V vi IV", "i VI III VII", "ii7 V7 Imaj7".
// Upper case is a major chord, lower case a minor one; a leading 'b' or '#' alters the root; suffixes
// 7, maj7, dim, sus2, sus4, add9, 6 and 9 extend it. Tokens joined by '-' share one bar ("I-V7").
std::vector<Bar> parseProgression(std::string_view text, const Key& key);

// The key's scale with notes a semitone away from a chord tone replaced by that chord tone, so that
// passing notes never rub against the chord that sounds.
std::vector<int> chordScale(const Chord& chord, const Key& key);

// The key's tonic within a fifth of middle C: where tunes are written before a voice moves them.
int tonicNearMiddleC(const Key& key);

// Nearest MIDI key at or above `low` with the given pitch class.
int keyAtOrAbove(int pitchClass, int low);

} // namespace songs
