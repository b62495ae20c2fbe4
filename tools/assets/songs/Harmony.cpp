/*
 * Turns Roman-numeral text into chords of absolute pitch classes and works out which notes fit
 * over a chord. parseProgression splits the text into bars and tokens; parseChord then finds each
 * root in the key's own scale, so one numeral can give different roots in different modes. Chords
 * and scales are compared as pitch classes 0 to 11, without regard to octave, and the last two
 * functions lead back to MIDI keys. Text that cannot be read ends in std::invalid_argument.
 */
#include "Harmony.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace songs {

namespace {

// The C++ remainder keeps the sign of its operand, so -1 % 12 is -1; adding 12 and reducing again
// gives 11.
int pitchClass(int key) {
    return ((key % 12) + 12) % 12;
}

struct Numeral {
    const char* text;
    int degree;
};

// Longest numerals first so that "iv" is not read as "i".
constexpr std::array<Numeral, 7> numerals{
    {{"vii", 6}, {"iii", 2}, {"vi", 5}, {"iv", 3}, {"ii", 1}, {"v", 4}, {"i", 0}}};

// Only `text` is lowered, so `prefix` must already be lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

Chord parseChord(std::string_view token, const Key& key) {
    int alteration = 0;
    // The accidental is taken off only when a numeral letter follows. In C major "bVII" has the
    // root 11 - 1 = 10.
    if (!token.empty() && (token[0] == 'b' || token[0] == '#') && token.size() > 1 &&
        std::string_view("IViv").find(token[1]) != std::string_view::npos) {
        alteration = token[0] == 'b' ? -1 : 1;
        token.remove_prefix(1);
    }
    for (const Numeral& numeral : numerals) {
        if (!startsWithNoCase(token, numeral.text)) continue;
        // The case of the first letter alone picks the third. The fifth stays perfect even for
        // "vii", unless the suffix is "dim".
        const bool major = std::isupper(static_cast<unsigned char>(token[0]));
        const std::string_view suffix = token.substr(std::string_view(numeral.text).size());
        const int root = pitchClass(key.tonic + scaleSteps(key.mode)[numeral.degree] + alteration);
        const int third = major ? 4 : 3;
        std::vector<int> intervals{0, third, 7};
        if (suffix == "7")
            intervals = {0, third, 7, 10};
        else if (suffix == "maj7")
            intervals = {0, third, 7, 11};
        else if (suffix == "9")
            intervals = {0, third, 7, 10, 14};
        else if (suffix == "6")
            intervals = {0, third, 7, 9};
        else if (suffix == "add9")
            intervals = {0, third, 7, 14};
        else if (suffix == "sus2")
            intervals = {0, 2, 7};
        else if (suffix == "sus4")
            intervals = {0, 5, 7};
        else if (suffix == "dim")
            intervals = {0, 3, 6};
        else if (!suffix.empty())
            throw std::invalid_argument("unknown chord suffix in " + std::string(token));
        return {root, intervals};
    }
    throw std::invalid_argument("not a chord numeral: " + std::string(token));
}

} // namespace

bool Chord::contains(int midiKey) const {
    return std::any_of(intervals.begin(), intervals.end(),
                       [&](int interval) { return pitchClass(root + interval) == pitchClass(midiKey); });
}

const std::vector<int>& scaleSteps(Mode mode) {
    static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10},
        dorian{0, 2, 3, 5, 7, 9, 10}, mixolydian{0, 2, 4, 5, 7, 9, 10}, lydian{0, 2, 4, 6, 7, 9, 11},
        phrygian{0, 1, 3, 5, 7, 8, 10}, harmonicMinor{0, 2, 3, 5, 7, 8, 11};
    switch (mode) {
    case Mode::Major:
        return major;
    case Mode::Minor:
        return minor;
    case Mode::Dorian:
        return dorian;
    case Mode::Mixolydian:
        return mixolydian;
    case Mode::Lydian:
        return lydian;
    case Mode::Phrygian:
        return phrygian;
    case Mode::HarmonicMinor:
        return harmonicMinor;
    }
    return major;
}

std::vector<Bar> parseProgression(std::string_view text, const Key& key) {
    std::vector<Bar> bars;
    size_t position = 0;
    while (position < text.size()) {
        const size_t end = std::min(text.find(' ', position), text.size());
        std::string_view word = text.substr(position, end - position);
        position = end + 1;
        if (word.empty()) continue;
        Bar bar;
        size_t start = 0;
        // With `<=` a trailing dash still yields an empty token, so "I-" throws in parseChord
        // instead of passing for "I".
        while (start <= word.size()) {
            const size_t dash = std::min(word.find('-', start), word.size());
            bar.push_back(parseChord(word.substr(start, dash - start), key));
            start = dash + 1;
        }
        bars.push_back(bar);
    }
    return bars;
}

// In C major over C-E-G, F becomes E and B becomes C, which leaves {0, 2, 4, 7, 9}: fewer notes
// than the scale, sorted from C and not from the tonic.
std::vector<int> chordScale(const Chord& chord, const Key& key) {
    std::vector<int> scale;
    for (int step : scaleSteps(key.mode)) {
        int note = pitchClass(key.tonic + step);
        for (int interval : chord.intervals) {
            // A note that has become a chord tone moves no further, so the earliest fitting
            // interval wins.
            if (chord.contains(note)) break;
            const int tone = pitchClass(chord.root + interval);
            if (pitchClass(tone - note) == 1 || pitchClass(note - tone) == 1) note = tone;
        }
        if (std::find(scale.begin(), scale.end(), note) == scale.end()) scale.push_back(note);
    }
    std::sort(scale.begin(), scale.end());
    return scale;
}

int tonicNearMiddleC(const Key& key) {
    // Pitch classes 0 to 5 count up from 60 and 6 to 11 count down: F gives 65, G gives 55.
    return 60 + (pitchClass(key.tonic) + 6) % 12 - 6;
}

int keyAtOrAbove(int pitchClassWanted, int low) {
    // The distance is 0 to 11, even for a negative difference: pitch class 0 from 50 gives 50 + 10
    // = 60.
    return low + pitchClass(pitchClassWanted - low);
}

} // namespace songs
