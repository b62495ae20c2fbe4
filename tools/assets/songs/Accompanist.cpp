/*
 * Turns the chords and melody of a section into notes for one voice and appends them to the
 * caller's list. play decides whether the voice sounds at all, then sends the melody, the timpani
 * or each chord span to the method for its playing style. Notes leave through emit, which applies
 * the section's loudness and a small random variation. The last voicing and the last counter note
 * are remembered from chord to chord and from section to section, so sections must be played in
 * song order for smooth voice leading.
 */
#include "Accompanist.h"

#include <algorithm>
#include <cstdlib>

namespace songs {

namespace {

constexpr int64_t beat = ticksPerQuarter;

// Tells playFinal which styles end on a rolled chord; the others end on a single low note. A new
// chordal style has to be listed here as well as in playSpan.
bool isChordPattern(Play play) {
    switch (play) {
    case Play::Pad:
    case Play::Block:
    case Play::Offbeat:
    case Play::Strum:
    case Play::Fingerpick:
    case Play::Broken:
    case Play::Arpeggio:
    case Play::Stabs:
    case Play::Counter:
        return true;
    default:
        return false;
    }
}

// Compares the chords key by key from the bottom, so both must be sorted. {60, 64, 67} to {60, 65,
// 69} gives 0 + 1 + 2 = 3. If one chord has more keys, its extra top keys are ignored.
int totalMovement(const std::vector<int>& from, const std::vector<int>& to) {
    int sum = 0;
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i)
        sum += std::abs(from[i] - to[i]);
    return sum;
}

} // namespace

// A bar has four steps per beat. The counter line starts two semitones below the centre that
// playCounter keeps to, at key 64 for octave 4.
Accompanist::Accompanist(const Voice& voice, int channel, int beatsPerBar, Random& random)
    : voice_(voice), channel_(channel), beatsPerBar_(beatsPerBar), stepsPerBar_(beatsPerBar * 4),
      random_(random), lastCounter_(12 * (voice.octave + 1) + 4) {}

// The voice stays silent when the section is less intense than its threshold or its kind is not in
// the voice's list. out_ and dynamics_ are set here for emit, so the other playing methods work
// only during this call.
void Accompanist::play(const Section& section, std::vector<Note>& notes) {
    if (section.intensity < voice_.from || voice_.sections.find(section.kind) == std::string::npos) return;
    out_ = &notes;
    // Intensity 1 scales velocities by 0.83, 2 by 0.92 and 3 by 1.01.
    dynamics_ = 0.74 + 0.09 * section.intensity;
    if (voice_.play == Play::Melody || voice_.play == Play::MelodyOctave) {
        playMelody(section);
        return;
    }
    if (voice_.play == Play::Timpani) {
        for (const ChordSpan& span : section.chords)
            playTimpani(span, section);
        return;
    }
    for (size_t i = 0; i < section.chords.size(); ++i) {
        // The last chord of a section gets null, so a walking bass does not lead across the
        // section border.
        const ChordSpan* next = i + 1 < section.chords.size() ? &section.chords[i + 1] : nullptr;
        if (section.chords[i].final)
            playFinal(section.chords[i]);
        else
            playSpan(section.chords[i], next);
    }
}

// A rhythm string has one character per step, 16 for four beats. Any other metre takes the 12-step
// string, which covers bars of up to three beats. Styles without a case of their own go to
// playBass.
void Accompanist::playSpan(const ChordSpan& span, const ChordSpan* next) {
    const bool four = beatsPerBar_ == 4;
    switch (voice_.play) {
    case Play::Pad:
        // The extra eighth of a beat lets the pad overlap the next chord, so no gap is heard at
        // the change.
        playPattern(span, nullptr, span.length + beat / 8, 72);
        break;
    case Play::Block:
        playPattern(span, four ? "x...x...x...x..." : "x...x...x...", beat * 85 / 100, 82);
        break;
    case Play::Offbeat:
        playPattern(span, four ? "....x.......x..." : "....x...x...", beat * 6 / 10, 76);
        break;
    case Play::Stabs:
        playPattern(span, four ? "..x...x...x...x." : "..x...x...x.", beat * 4 / 10, 84);
        break;
    case Play::Strum:
        playStrum(span);
        break;
    case Play::Fingerpick:
        playFingerpick(span);
        break;
    case Play::Broken:
        playBroken(span);
        break;
    case Play::Arpeggio:
        playArpeggio(span);
        break;
    case Play::Ostinato:
        playOstinato(span);
        break;
    case Play::Counter:
        playCounter(span);
        break;
    default:
        playBass(span, next);
        break;
    }
}

void Accompanist::playFinal(const ChordSpan& span) {
    const int64_t ring = span.length + beat;
    if (isChordPattern(voice_.play)) {
        // One slow roll across the last chord, left to ring.
        const std::vector<int> keys = voicing(span.chord);
        // Each key starts 24 ticks after the one below and is shortened by as much, so the whole
        // chord stops together.
        for (size_t i = 0; i < keys.size(); ++i)
            emit(span.tick + int64_t(i) * 24, ring - int64_t(i) * 24, keys[i], 84);
    } else if (voice_.play == Play::Ostinato) {
        emit(span.tick, ring, bassKey(span.chord.root) + 12, 90);
    } else {
        emit(span.tick, ring, bassKey(span.chord.root), 96);
    }
}

void Accompanist::playMelody(const Section& section) {
    // The melody is taken as written for octave 4; octave 5 shifts it up 12 keys, and the octave
    // style adds another 12.
    const int shift = (voice_.octave - 4) * 12 + (voice_.play == Play::MelodyOctave ? 12 : 0);
    for (const Note& note : section.melody)
        emit(note.tick, note.length, note.key + shift, note.velocity);
}

// Gives each step the span covers, as its number from the start of the tune and its position in
// the bar. With 16 steps per bar, step 37 is at position 5. This relies on bars of equal length
// counted from tick 0.
std::vector<std::pair<int64_t, int>> Accompanist::stepsOf(const ChordSpan& span) const {
    std::vector<std::pair<int64_t, int>> steps;
    for (int64_t step = span.tick / ticksPerStep; step < (span.tick + span.length) / ticksPerStep; ++step)
        steps.emplace_back(step, int(step % stepsPerBar_));
    return steps;
}

// Without a rhythm the chord sounds once, at the start of the span. Otherwise the position in the
// bar picks the hits, so a chord that enters mid-bar joins the pattern there. The rhythm needs a
// character for every step of the bar.
void Accompanist::playPattern(const ChordSpan& span, const char* rhythm, int64_t length, int velocity) {
    const std::vector<int> keys = voicing(span.chord);
    if (!rhythm) {
        for (int key : keys)
            emit(span.tick, length, key, velocity);
        return;
    }
    for (auto [step, position] : stepsOf(span)) {
        if (rhythm[position] != 'x') continue;
        const int accent = position == 0 ? 8 : 0;
        for (int key : keys)
            emit(step * ticksPerStep, length, key, velocity + accent);
    }
}

void Accompanist::playStrum(const ChordSpan& span) {
    std::vector<int> keys = voicing(span.chord);
    if (voice_.octave <= 3) keys.insert(keys.begin(), bassKey(span.chord.root) + 12);
    const char* rhythm = beatsPerBar_ == 4 ? "x...x.x...x.x.x." : "x...x.x.x.x.";
    for (auto [step, position] : stepsOf(span)) {
        if (rhythm[position] != 'x') continue;
        const bool down = position % 4 == 0;
        const int velocity = down ? (position == 0 ? 92 : 82) : 68;
        // The keys sound 14 ticks apart, each 2 softer than the one before, and all end together.
        // With four keys an up stroke takes indexes 3, 2, 1, 0.
        for (size_t i = 0; i < keys.size(); ++i) {
            const size_t string = down ? i : keys.size() - 1 - i; // down strokes sound the low string first
            const int64_t delay = int64_t(i) * 14;
            emit(step * ticksPerStep + delay, beat * 3 / 2 - delay, keys[string], velocity - int(i) * 2);
        }
    }
}

void Accompanist::playFingerpick(const ChordSpan& span) {
    const std::vector<int> keys = voicing(span.chord);
    const int root = bassKey(span.chord.root) + 12;
    // Both choices are the fifth of the chord, an octave apart; the lower one is used when the
    // upper would rise above the lowest chord key.
    const int fifth = root + 7 > keys.front() ? root - 5 : root + 7;
    for (auto [step, position] : stepsOf(span)) {
        if (position % 2 != 0) continue;
        const int eighth = position / 2;
        int key;
        static const size_t fingers[] = {1, 2, 1, 3};
        if (eighth % 2 == 0)
            key = (eighth / 2) % 2 == 0 ? root : fifth; // the thumb alternates
        else
            key = keys[std::min(fingers[(eighth / 2) % 4], keys.size() - 1)];
        // In four beats the eighths run root, 1, fifth, 2, root, 1, fifth, 3, where the numbers
        // index the voicing. A triad has no index 3, so its top key is used instead.
        emit(step * ticksPerStep, beat * 3 / 2, key, eighth == 0 ? 90 : 74);
    }
}

void Accompanist::playBroken(const ChordSpan& span) {
    const std::vector<int> keys = voicing(span.chord);
    static const int order[] = {0, 2, 1, 2};
    for (auto [step, position] : stepsOf(span)) {
        if (position % 2 != 0) continue;
        const int eighth = position / 2;
        if (eighth == 0) {
            // The bar opens an octave below the lowest chord key and rings for two beats under the
            // broken chord.
            emit(step * ticksPerStep, beat * 2, keys.front() - 12, 86);
            continue;
        }
        emit(step * ticksPerStep, beat, keys[std::min<size_t>(order[eighth % 4], keys.size() - 1)], 70);
    }
}

void Accompanist::playArpeggio(const ChordSpan& span) {
    std::vector<int> tones = voicing(span.chord);
    const size_t size = tones.size();
    for (size_t i = 0; i < size; ++i)
        tones.push_back(tones[i] + 12);
    std::vector<int> cycle = tones; // up …
    // Leaves out the top and bottom tones so that neither sounds twice at the turn. A triad gives
    // six tones up and four down, a cycle of ten.
    for (size_t i = tones.size() - 2; i > 0; --i)
        cycle.push_back(tones[i]); // … and down again
    for (auto [step, position] : stepsOf(span)) {
        // The cycle follows the step number of the whole tune, so the wave carries on through bar
        // lines and chord changes: step 16 takes entry 6, the first on the way down for a triad.
        const int key = cycle[size_t(step) % cycle.size()];
        emit(step * ticksPerStep, ticksPerStep * 2, key, position % 4 == 0 ? 84 : 68);
    }
}

void Accompanist::playOstinato(const ChordSpan& span) {
    static const int figure[] = {0, 0, 7, 0, 12, 0, 7, 0};
    const int root = bassKey(span.chord.root) + 12;
    for (auto [step, position] : stepsOf(span)) {
        if (position % 2 != 0) continue;
        // The figure is one bar of four beats in eighths, as semitones above the root; a bar of
        // three uses its first six entries.
        emit(step * ticksPerStep, beat * 4 / 10, root + figure[(position / 2) % 8],
             position % 4 == 0 ? 92 : 72);
    }
}

void Accompanist::playCounter(const ChordSpan& span) {
    // Guide tones: the third or seventh nearest to the last note, held for the whole chord.
    int best = lastCounter_, bestDistance = 99;
    // The root is skipped and the fifth counts as 2 further away. From 64 to an F major chord, 60
    // is the fifth at 4 + 2 = 6 and 69 is the third at 5, so 69 wins. Equal distances keep the
    // lower key, and with no match the last note is held.
    for (int key = lastCounter_ - 6; key <= lastCounter_ + 6; ++key) {
        const int interval = ((key - span.chord.root) % 12 + 12) % 12;
        if (!span.chord.contains(key) || interval == 0) continue;
        const int distance = std::abs(key - lastCounter_) + (interval == 7 ? 2 : 0);
        if (distance < bestDistance) best = key, bestDistance = distance;
    }
    const int centre = 12 * (voice_.octave + 1) + 6;
    // An octave jump stops the line from wandering off: with centre 66, key 74 becomes 62. The
    // result stays within 7 of the centre.
    if (std::abs(best - centre) > 7) best += best > centre ? -12 : 12;
    lastCounter_ = best;
    emit(span.tick, span.length + beat / 8, best, 74);
}

void Accompanist::playBass(const ChordSpan& span, const ChordSpan* next) {
    const int root = bassKey(span.chord.root);
    const int fifth = root + 7;
    // The second interval of the chord serves as its third and is read for every bass style, so a
    // chord needs at least two intervals.
    const int third = root + span.chord.intervals[1];
    for (auto [step, position] : stepsOf(span)) {
        const int64_t tick = step * ticksPerStep;
        // True only for a span that starts exactly on a step; BassRoot sounds nothing for any
        // other.
        const bool first = tick == span.tick;
        switch (voice_.play) {
        case Play::BassRoot:
            if (first) emit(tick, span.length - 20, root, 92);
            break;
        case Play::BassRootFifth:
            // Odd bars open on the fifth below the root, even bars on the root. A chord that
            // enters elsewhere in the bar gets its root, except at the half bar of four beats,
            // which takes the upper fifth.
            if (position == 0)
                emit(tick, beat * (beatsPerBar_ == 4 ? 19 : 9) / 10,
                     step / stepsPerBar_ % 2 ? fifth - 12 : root, 94);
            else if (beatsPerBar_ == 4 && position == 8)
                emit(tick, beat * 19 / 10, fifth, 86);
            else if (first)
                emit(tick, beat * 9 / 10, root, 90);
            break;
        case Play::BassPulse:
            if (position % 2 == 0) emit(tick, beat * 45 / 100, root, position % 4 == 0 ? 96 : 82);
            break;
        case Play::BassOctaves:
            if (position % 2 == 0)
                emit(tick, beat * 4 / 10, position % 4 == 0 ? root : root + 12, position % 4 == 0 ? 96 : 84);
            break;
        case Play::BassWalk:
            if (position % 4 == 0) {
                const int beatIndex = position / 4;
                const bool lastBeat = tick + beat >= span.tick + span.length;
                int key = beatIndex == 0 ? root : beatIndex % 2 ? third : fifth;
                // The last beat of a chord steps to a semitone above or below the next root: for a
                // root at 36 that is 35 or 37. A chord of one beat therefore plays only this
                // leading note.
                if (lastBeat && next) key = bassKey(next->chord.root) + (random_.chance(0.5) ? 1 : -1);
                emit(tick, beat * 9 / 10, key, beatIndex == 0 ? 94 : 84);
            }
            break;
        case Play::BassGroove: {
            const char* rhythm = beatsPerBar_ == 4 ? "x.....x...x..x.." : "x.....x..x..";
            if (rhythm[position] == 'x')
                emit(tick, beat * 6 / 10,
                     position == 6    ? root + 12
                     : position == 13 ? fifth
                                      : root,
                     position == 0 ? 100 : 86);
            else if (first)
                emit(tick, beat * 6 / 10, root, 96);
            break;
        }
        case Play::BassWobble: {
            const char* rhythm = beatsPerBar_ == 4 ? "x..x..x.x..x..x." : "x..x..x..x..";
            if (rhythm[position] == 'x') emit(tick, ticksPerStep * 2, root, position % 8 == 0 ? 110 : 78);
            break;
        }
        default:
            break;
        }
    }
}

void Accompanist::playTimpani(const ChordSpan& span, const Section& section) {
    const int root = bassKey(span.chord.root);
    if (span.final) {
        // A roll with strokes half a step apart swells through the beat before the final chord. It
        // starts before the span itself, and emit moves any negative tick to 0.
        for (int64_t t = 0; t < beat; t += ticksPerStep / 2)
            emit(span.tick - beat + t, ticksPerStep, root, 60 + int(t / 12));
        emit(span.tick, span.length + beat, root, 110);
        return;
    }
    if (span.tick % (int64_t(beatsPerBar_) * beat) == 0) emit(span.tick, beat, root, 96);
    // A crescendo roll over the last beat of the section leads into the next one.
    if (span.tick + span.length == section.end() && section.intensity >= 2)
        for (int64_t t = 0; t < beat; t += ticksPerStep / 2)
            emit(section.end() - beat + t, ticksPerStep, root, 56 + int(t / 10));
}

// For octave 4 the floor is 57. After {60, 64, 67}, F major starts as {57, 60, 65} and moves 9;
// its next inversion {60, 65, 69} moves 3 and wins over {65, 69, 72} with 15. Ties keep the lower
// inversion, and the first chord takes the lowest one.
std::vector<int> Accompanist::voicing(const Chord& chord) {
    // Closed position above a floor in the voice's register; of the inversions, the one that moves
    // least from the chord before.
    const int floor = 12 * (voice_.octave + 1) - 3;
    std::vector<int> base;
    for (int interval : chord.intervals)
        base.push_back(keyAtOrAbove((chord.root + interval) % 12, floor));
    std::sort(base.begin(), base.end());
    std::vector<int> best = base;
    if (!lastVoicing_.empty()) {
        std::vector<int> candidate = base;
        for (size_t inversion = 0; inversion < base.size(); ++inversion) {
            if (totalMovement(lastVoicing_, candidate) < totalMovement(lastVoicing_, best)) best = candidate;
            candidate.push_back(candidate.front() + 12);
            candidate.erase(candidate.begin());
            // Stops before an inversion whose top key is more than 19 semitones above the floor,
            // so the chords cannot creep upwards over a song.
            if (candidate.back() > floor + 19) break;
        }
    }
    lastVoicing_ = best;
    return best;
}

// The floor is two semitones below the octave's C, so B flat and B sit just under C: for octave 2
// the lowest key is 34.
int Accompanist::bassKey(int pitchClass) const {
    return keyAtOrAbove(pitchClass, 12 * (voice_.octave + 1) - 2);
}

// Drops notes without length or outside the MIDI key range, before a random number is drawn.
// Velocity 92 at intensity 2 becomes 84, then varies by up to 5. The lower limit is 1 because a
// MIDI note-on with velocity 0 means note off.
void Accompanist::emit(int64_t tick, int64_t length, int key, int velocity) {
    if (length <= 0 || key < 0 || key > 127) return;
    const int human = random_.between(-5, 5);
    const int scaled = std::clamp(int(velocity * dynamics_) + human, 1, 127);
    out_->push_back({std::max<int64_t>(0, tick), length, channel_, key, scaled});
}

} // namespace songs
