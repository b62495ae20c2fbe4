/*
 * Writes the tunes: an eight-bar phrase built from a few rhythms and melodic contours, and a
 * closing line with one note per chord. composePhrase first draws its rhythms, then contours with
 * one delta per onset, and then walks one running key through all bars, fitting each note to the
 * chord that sounds at its tick. Because a contour holds scale steps and not keys, the same motif
 * comes out differently over other chords. Chord spans and phrase start must share one time base,
 * and the list of spans must not be empty.
 */
#include "Melody.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace songs {

namespace {

using Rhythm = std::string; // one character a sixteenth: 'x' starts a note

// Patterns have 16 characters for four beats and 12 otherwise. composePhrase indexes them by step,
// so a new pattern needs exactly that length. One that starts with '.' leaves the downbeat silent.
const std::vector<Rhythm>& rhythms(Motion motion, int beatsPerBar) {
    static const std::vector<Rhythm> calm4{"x.......x.......", "x...x...x.......", "x.......x...x...",
                                           "x...........x..."},
        flowing4{"x...x.x.x...x...", "x.x.x...x.......", "x..x..x.x...x...", "x...x...x.x.x..."},
        busy4{"x.x.x.xxx.x.x...", "..x.x.x.x.x.x.x.", "x..x..x...x.x.x.", "x.xx.x.x..x.x..."},
        calm3{"x.......x...", "x...........", "x...x...x..."},
        flowing3{"x...x.x.x...", "x.x.x...x...", "x.....x.x..."},
        busy3{"x.x.x.x.x.x.", "x.xxx.x.x...", "x..x..x.x.x."};
    const bool four = beatsPerBar == 4;
    switch (motion) {
    case Motion::Calm:
        return four ? calm4 : calm3;
    case Motion::Flowing:
        return four ? flowing4 : flowing3;
    case Motion::Busy:
        return four ? busy4 : busy3;
    }
    return flowing4;
}

// Spans are half open, so a tick on a boundary belongs to the later chord. A tick outside the
// spans gets the last chord. The reference points into the caller's vector.
const ChordSpan& chordAt(const std::vector<ChordSpan>& chords, int64_t tick) {
    for (const ChordSpan& span : chords)
        if (tick >= span.tick && tick < span.tick + span.length) return span;
    return chords.back();
}

// Every key from two octaves below middle C's octave to two above whose pitch class is in the scale.
std::vector<int> keysOf(const std::vector<int>& pitchClasses) {
    std::vector<int> keys;
    // Keys are collected in ascending order, which the binary search in stepFrom relies on.
    for (int key = 36; key <= 96; ++key)
        if (std::find(pitchClasses.begin(), pitchClasses.end(), key % 12) != pitchClasses.end())
            keys.push_back(key);
    return keys;
}

// The lower key is tested first, so ties go down: over C-E-G, 62 becomes 60 and not 64.
int nearestChordTone(const Chord& chord, int key) {
    for (int distance = 0; distance < 12; ++distance) {
        if (chord.contains(key - distance)) return key - distance;
        if (chord.contains(key + distance)) return key + distance;
    }
    return key;
}

// Moves `steps` scale steps from `key` within the chord's scale, turning back at the range's edges.
int stepFrom(int key, int steps, const Chord& chord, const Key& songKey, int low, int high) {
    const std::vector<int> keys = keysOf(chordScale(chord, songKey));
    // A key outside this chord's scale, left over from the chord before, counts from the next
    // scale note above it.
    auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at == keys.end()) --at;
    int index = int(at - keys.begin());
    int target = std::clamp(index + steps, 0, int(keys.size()) - 1);
    // With an upper limit of 74 and the scale C D E G A, one step up from 74 would reach 76, so
    // the line goes down to 72 instead.
    if (keys[target] > high || keys[target] < low)
        target = std::clamp(index - steps, 0, int(keys.size()) - 1);
    return keys[target];
}

std::vector<int> contour(int notes, Random& random) {
    std::vector<int> deltas;
    for (int i = 0; i < notes; ++i) {
        const int roll = random.between(0, 99);
        // Sizes are in scale steps: 18 of the 100 rolls repeat the note, 56 move one step, 20 move
        // two and 6 move three.
        const int size = roll < 18 ? 0 : roll < 74 ? 1 : roll < 94 ? 2 : 3; // mostly steps, few leaps
        // An arch: rise through the first half of the cell, fall through the second.
        const bool up = random.chance(i < notes / 2 ? 0.65 : 0.35);
        // After a leap the line turns back, as singers do.
        const bool afterLeap = !deltas.empty() && std::abs(deltas.back()) >= 2;
        deltas.push_back((afterLeap ? deltas.back() < 0 : up) ? size : -size);
    }
    return deltas;
}

int onsets(const Rhythm& rhythm) {
    return int(std::count(rhythm.begin(), rhythm.end(), 'x'));
}

} // namespace

std::vector<Note> composePhrase(const std::vector<ChordSpan>& chords, int64_t start, const Key& key,
                                int beatsPerBar, Motion motion, Random& random) {
    const std::vector<Rhythm>& vocabulary = rhythms(motion, beatsPerBar);
    const Rhythm first = random.pick(vocabulary);
    Rhythm second = random.pick(vocabulary), third = random.pick(vocabulary);
    // The motif's two bars must differ in rhythm, so a repeated pick moves on to the next pattern,
    // wrapping at the end.
    if (second == first)
        second =
            vocabulary[(std::find(vocabulary.begin(), vocabulary.end(), first) - vocabulary.begin() + 1) %
                       vocabulary.size()];
    const int stepsPerBar = beatsPerBar * 4;
    Rhythm cadence(size_t(stepsPerBar), '.'); // one long note
    cadence[0] = 'x';
    const std::vector<Rhythm> bars{first, second, first, second, third, second, first, cadence};

    const std::vector<int> motif = contour(onsets(first) + onsets(second), random);
    const std::vector<int> answer = contour(onsets(third) + onsets(second), random);
    // The range runs from 5 semitones below the tonic to 14 above; in C that is 55 to 74.
    const int low = tonicNearMiddleC(key) - 5, high = low + 19;

    std::vector<Note> melody;
    int current = tonicNearMiddleC(key) + 4;
    const int64_t barTicks = int64_t(stepsPerBar) * ticksPerStep;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const std::vector<int>& deltas = (bar == 4 || bar == 5) ? answer : motif;
        // A contour covers two bars end to end, so odd bars start behind the onsets of the bar
        // before. If `first` has 4 onsets, bars 1 and 3 begin at delta 4.
        int deltaIndex = (bar % 2 == 1) ? onsets(bar == 5 ? third : first) : 0;
        for (int step = 0; step < stepsPerBar; ++step) {
            if (bars[bar][step] != 'x') continue;
            const int64_t tick = start + int64_t(bar) * barTicks + int64_t(step) * ticksPerStep;
            const Chord& chord = chordAt(chords, tick).chord;
            const bool strong = step == 0 || (beatsPerBar == 4 && step == 8);
            current = stepFrom(current, deltas[deltaIndex++ % deltas.size()], chord, key, low, high);
            // The clamp comes after the snap, so the range wins over the chord tone where the two
            // disagree.
            if (strong || bar == 7) current = std::clamp(nearestChordTone(chord, current), low, high + 2);
            // A chord of the root alone makes the phrase end on the root nearest to the current
            // key.
            if (bar == 7) current = nearestChordTone(Chord{chord.root, {0}}, current);
            int next = step + 1;
            while (next < stepsPerBar && bars[bar][next] != 'x')
                ++next;
            const int64_t room = int64_t(next - step) * ticksPerStep;
            // Notes stop at 90% of the room before the next onset or the bar's end, which keeps
            // them apart. The closing note leaves a quarter of its bar free.
            const int64_t length = bar == 7 ? barTicks * 3 / 4 : room * 9 / 10;
            melody.push_back({tick, length, 0, current, (strong ? 98 : 84) + random.between(-4, 4)});
        }
    }
    return melody;
}

// In C over F, G7 and a final C, the line starts from 67 and goes 65, 62, 60.
std::vector<Note> composeCadenceMelody(const std::vector<ChordSpan>& chords, const Key& key) {
    std::vector<Note> melody;
    int current = tonicNearMiddleC(key) + 7;
    for (const ChordSpan& span : chords) {
        if (span.final) {
            current = nearestChordTone(Chord{key.tonic, {0}}, current);
        } else {
            int below = current;
            // The second condition forces a move down even when the current key already belongs to
            // the chord. The loop needs a chord with at least one interval to end.
            while (!span.chord.contains(below) || below == current)
                --below;
            // A drop of more than 4 semitones is refused; the nearest chord tone then may repeat
            // the key or lie above it.
            current = std::abs(below - current) <= 4 ? below : nearestChordTone(span.chord, current);
        }
        melody.push_back({span.tick, span.length - ticksPerStep, 0, current, span.final ? 92 : 88});
    }
    return melody;
}

} // namespace songs
