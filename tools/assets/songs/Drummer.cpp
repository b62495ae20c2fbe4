/*
 * Turns a groove into drum notes by walking a section one sixteenth at a time and looking up each
 * step in one-bar text patterns. play() chooses the pattern, decides where a fill or the final
 * chord replaces it, and sends each stroke through hit(), which applies the section's loudness and
 * a little random variation. dynamics_ carries that loudness between the two, so play() sets it
 * before the first stroke. Strokes are appended in playing order, and each one draws from the
 * shared random generator.
 */
#include "Drummer.h"

#include <algorithm>
#include <string>

namespace songs {

namespace {

// General MIDI drum keys.
enum Drum {
    Kick = 36,
    SideStick = 37,
    Snare = 38,
    Clap = 39,
    LowFloorTom = 41,
    ClosedHat = 42,
    HighFloorTom = 43,
    PedalHat = 44,
    LowTom = 45,
    OpenHat = 46,
    MidTom = 47,
    HighMidTom = 48,
    Crash = 49,
    HighTom = 50,
    Ride = 51,
    Tambourine = 54,
    Cowbell = 56,
    MuteConga = 62,
    OpenConga = 63,
    Shaker = 82,
    ConcertBassDrum = 35,
};

// One instrument of a pattern: a character a sixteenth ('X' accent, 'x' normal, 'o' soft, 'r' a
// two-stroke roll, '.' rest), played from the given section intensity on.
struct DrumLine {
    int key;
    std::string steps;
    // Lines add up as intensity rises: a section of intensity 2 plays the lines marked 1 and 2
    // together.
    int from;
};

struct Pattern {
    std::vector<DrumLine> lines;
    bool fills = true; // toms into the next section
};

// Three-beat bars have patterns of 12 steps, and any other bar length uses those of 16. Patterns
// that end in false keep their groove going right up to the next section instead of breaking into
// a fill.
Pattern patternFor(Groove groove, int beatsPerBar) {
    if (beatsPerBar == 3) {
        switch (groove) {
        case Groove::None:
            return {{}, false};
        case Groove::Shaker:
            return {{{Shaker, "x.o.x.o.x.o.", 1}, {Kick, "x...........", 2}, {SideStick, "....x...x...", 2}},
                    false};
        case Groove::Brush:
            return {{{Snare, "o.o.o.o.o.o.", 1},
                     {Kick, "x...........", 1},
                     {Ride, "x...x.ox....", 2},
                     {PedalHat, "....x...x...", 2}},
                    false};
        case Groove::Jazz:
            return {{{Ride, "x...x.ox...x", 1},
                     {PedalHat, "....x...x...", 1},
                     {Kick, "x...........", 2},
                     {Snare, "......o....o", 3}}};
        case Groove::Orchestral:
            return {{{ConcertBassDrum, "x...........", 2}}, false};
        // Grooves without a three-beat pattern of their own, Waltz and Rock among them, share this
        // one.
        default:
            return {{{Kick, "x...........", 1},
                     {ClosedHat, "x.x.x.x.x.x.", 1},
                     {Snare, "....x...x...", 2},
                     {Tambourine, "....x...x...", 3}}};
        }
    }
    switch (groove) {
    case Groove::None:
        return {{}, false};
    case Groove::Shaker:
        return {{{Shaker, "x.o.x.o.x.o.x.o.", 1},
                 {Kick, "x.......x.......", 2},
                 {SideStick, "....x.......x...", 2},
                 {Tambourine, "....x.......x...", 3}},
                false};
    case Groove::Brush:
        return {{{Snare, "o.o.o.o.o.o.o.o.", 1},
                 {Kick, "x.......x.......", 1},
                 {Ride, "x...x.x.x...x.x.", 2},
                 {PedalHat, "....x.......x...", 2}},
                false};
    // Outside three-beat bars a waltz has no pattern of its own and plays the pop one.
    case Groove::Waltz:
    case Groove::Pop:
        return {{{Kick, "x.......x.x.....", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Snare, "....x.......x...", 2},
                 {Tambourine, "....x.......x...", 3},
                 {OpenHat, "..............x.", 3}}};
    case Groove::Rock:
        // Where an instrument has two lines, the later one adds strokes at higher intensity on
        // steps the first leaves empty: here the kick falls on steps 0, 6 and 8, and step 10 joins
        // at intensity 3.
        return {{{Kick, "x.....x.x.......", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Snare, "....X.......X...", 2},
                 {Kick, "..........x.....", 3},
                 {Crash, "x...............", 3}}};
    case Groove::FourOnFloor:
        return {{{Kick, "X...x...X...x...", 1},
                 {OpenHat, "..x...x...x...x.", 2},
                 {Clap, "....x.......x...", 2},
                 {ClosedHat, "x.oox.oox.oox.oo", 3}}};
    case Groove::Breakbeat:
        return {{{Kick, "x.........x.....", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Snare, "....x..o.o..x...", 2},
                 {Kick, "......x.......x.", 3},
                 {OpenHat, "..............x.", 3}}};
    case Groove::Funk:
        return {{{Kick, "x..x..x...x..x..", 1},
                 {ClosedHat, "xoxoxoxoxoxoxoxo", 1},
                 {Snare, "....x..o.o..x...", 2},
                 {Cowbell, "x.....x.....x...", 3}}};
    case Groove::BoomBap:
        return {{{Kick, "x.....x...x.....", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Snare, "....X.......X...", 2},
                 {OpenHat, "......x.........", 3},
                 {Kick, ".............x..", 3}}};
    case Groove::Trap:
        return {{{Kick, "X......x..x.....", 1},
                 {ClosedHat, "x.x.x.x.x.r.x.rr", 1},
                 {Clap, "........X.......", 2},
                 {OpenHat, "......x.......x.", 3}},
                false};
    case Groove::Dubstep:
        return {{{Kick, "X.........x.....", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Snare, "........X.......", 2},
                 {Clap, "........x.......", 3}},
                false};
    case Groove::Jazz:
        return {{{Ride, "x...x.x.x...x.x.", 1},
                 {PedalHat, "....x.......x...", 1},
                 {Kick, "x.........o.....", 2},
                 {Snare, "......o.......o.", 3}}};
    case Groove::Soul:
        return {{{Kick, "x.....x...x.....", 1},
                 {Snare, "x...x...x...x...", 2},
                 {Tambourine, "....x.......x...", 1},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 3}}};
    case Groove::Dembow:
        return {{{Kick, "x...x...x...x...", 1},
                 {Snare, "...x..x....x..x.", 2},
                 {ClosedHat, "x.x.x.x.x.x.x.x.", 1},
                 {Tambourine, "..x...x...x...x.", 3}},
                false};
    case Groove::Dhol:
        return {{{LowFloorTom, "X..x..x.X..x..x.", 1},
                 {OpenConga, "..x...x...x..xx.", 1},
                 {MuteConga, "x...x...x...x...", 2},
                 {Tambourine, "x.x.x.x.x.x.x.x.", 2},
                 {Clap, "....x.......x...", 3}}};
    case Groove::Epic:
        return {{{LowFloorTom, "X.....x.X.......", 1},
                 {ConcertBassDrum, "X.......X.......", 2},
                 {HighFloorTom, "....x.....x.x...", 2},
                 {Snare, "............oxox", 3}}};
    case Groove::March:
        return {{{Snare, "x.ox..x.x.ox..x.", 1},
                 {ConcertBassDrum, "x.......x.......", 1},
                 {Crash, "........x.......", 3}}};
    case Groove::Orchestral:
        return {{{ConcertBassDrum, "x...............", 2}}, false};
    }
    return {{}, false};
}

// These are loudness values before the section's dynamics are applied. A roll starts below a
// normal stroke because it sounds twice.
int velocityOf(char symbol) {
    switch (symbol) {
    case 'X':
        return 116;
    case 'x':
        return 94;
    case 'o':
        return 58;
    case 'r':
        return 72;
    default:
        return 0;
    }
}

} // namespace

Drummer::Drummer(Groove groove, int beatsPerBar, Random& random)
    : groove_(groove), beatsPerBar_(beatsPerBar), random_(random) {}

void Drummer::play(const Section& section, const Section* next, std::vector<Note>& notes) {
    if (groove_ == Groove::None) return;
    const Pattern pattern = patternFor(groove_, beatsPerBar_);
    const int stepsPerBar = beatsPerBar_ * 4;
    const int64_t firstStep = section.start / ticksPerStep, endStep = section.end() / ticksPerStep;
    // A fill only leads into a following section of intensity 2 or more, and never into the
    // ending.
    const bool fillAhead = pattern.fills && next && next->intensity >= 2 && next->kind != 'O';
    // The fill takes the last eight sixteenths before a section of intensity 3, otherwise the last
    // four.
    const int64_t fillStart = endStep - (next && next->intensity == 3 ? 8 : 4);
    // The value -1 stands for no final chord, since 0 is a valid tick.
    const int64_t finalTick = section.chords.back().final ? section.chords.back().tick : -1;
    // Intensities 1, 2 and 3 scale velocities by 0.87, 0.94 and 1.01. This must be set before the
    // opening crash, which already goes through hit().
    dynamics_ = 0.8 + 0.07 * section.intensity;

    if (section.intensity >= 2 && groove_ != Groove::Shaker && groove_ != Groove::Orchestral)
        hit(section.start, Crash, 100, notes);
    for (int64_t step = firstStep; step < endStep; ++step) {
        const int64_t tick = step * ticksPerStep;
        // The groove stops where the final chord begins, leaving room for the closing strokes
        // after the loop.
        if (finalTick >= 0 && tick >= finalTick) break;
        if (fillAhead && step >= fillStart) {
            static const int toms[] = {HighTom, HighMidTom, MidTom, LowTom, HighFloorTom, LowFloorTom};
            const int64_t index = step - fillStart;
            const bool soft = groove_ == Groove::Brush || groove_ == Groove::Jazz;
            // The index is spread over the six toms from high to low. An eight-step fill picks
            // entries 0, 0, 1, 2, 3, 3, 4, 5 while its velocity climbs from 84 to 105; a four-step
            // fill picks 0, 1, 3, 4. Brush and jazz grooves play an even, soft snare instead.
            hit(tick, soft ? Snare : toms[(index * 6) / (endStep - fillStart)],
                soft ? 70 : 84 + int(index) * 3, notes);
            // The fill replaces the pattern on these steps rather than sounding on top of it.
            continue;
        }
        // The step counts from the start of the song, not of the section, so the pattern stays
        // aligned only because sections are whole bars long.
        const int position = int(step % stepsPerBar);
        for (const DrumLine& line : pattern.lines) {
            // The size check keeps a bar longer than the pattern within the string: with five
            // beats there are 20 steps, and the last four stay silent.
            if (section.intensity < line.from || position >= int(line.steps.size())) continue;
            const char symbol = line.steps[position];
            if (symbol == '.') continue;
            hit(tick, line.key, velocityOf(symbol), notes);
            // The second stroke of a roll comes half a sixteenth later and a little softer, at 62
            // after 72.
            if (symbol == 'r') hit(tick + ticksPerStep / 2, line.key, velocityOf(symbol) - 10, notes);
        }
    }
    // The last chord gets one low drum, and a crash unless the groove is Shaker, whatever the
    // section's intensity.
    if (finalTick >= 0) {
        hit(finalTick, groove_ == Groove::Orchestral || groove_ == Groove::Epic ? ConcertBassDrum : Kick, 104,
            notes);
        if (groove_ != Groove::Shaker) hit(finalTick, Crash, 96, notes);
    }
}

// The random offset is added after scaling, so it is as wide in quiet sections as in loud ones.
// The clamp keeps velocity at 1 or more because MIDI treats a note-on with velocity 0 as a
// note-off.
void Drummer::hit(int64_t tick, int key, int velocity, std::vector<Note>& notes) {
    const int human = random_.between(-6, 6);
    notes.push_back(
        {tick, ticksPerStep, drumChannel, key, std::clamp(int(velocity * dynamics_) + human, 1, 127)});
}

} // namespace songs
