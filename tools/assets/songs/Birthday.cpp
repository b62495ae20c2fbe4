#include "Birthday.h"

namespace songs {

namespace {

struct TuneNote {
    int semitones; // from the tonic
    int steps;     // sixteenths in three-four time
};

struct HarmonyStep {
    const char* chord;
    int steps;
};

// Positions are written in three-four sixteenths; in four-four each bar's first two beats take three
// eighths each and the third beat two, which keeps the tune's shape over a dance groove.
int64_t warp(int step, int beatsPerBar) {
    if (beatsPerBar == 3) return int64_t(step) * ticksPerStep;
    const int bar = step / 12, inBar = step % 12;
    const int warped = inBar < 8 ? inBar * 3 / 2 : inBar + 4;
    return int64_t(bar * 16 + warped) * ticksPerStep;
}

BirthdayVerse layOut(const std::vector<TuneNote>& tune, int firstStep,
                     const std::vector<HarmonyStep>& harmony, int totalSteps, const Key& key,
                     int beatsPerBar) {
    BirthdayVerse verse;
    int step = firstStep;
    for (const TuneNote& note : tune) {
        const int64_t start = warp(step, beatsPerBar);
        const int velocity = step % 12 == 0 ? 100 : 84; // the downbeat carries the accent
        step += note.steps;
        verse.melody.push_back(
            {start, warp(step, beatsPerBar) - start, 0, tonicNearMiddleC(key) + note.semitones, velocity});
    }
    step = 0;
    for (const HarmonyStep& change : harmony) {
        verse.harmony.emplace_back(warp(step, beatsPerBar), parseProgression(change.chord, key)[0][0]);
        step += change.steps;
    }
    verse.length = warp(totalSteps, beatsPerBar);
    return verse;
}

} // namespace

BirthdayVerse birthdayVerse(const Key& key, int beatsPerBar) {
    static const std::vector<TuneNote> tune{
        {-5, 3}, {-5, 1},                                            // Hap-py
        {-3, 4}, {-5, 4}, {0, 4}, {-1, 8}, {-5, 3}, {-5, 1},         // birth-day to you, hap-py
        {-3, 4}, {-5, 4}, {2, 4}, {0, 8},  {-5, 3}, {-5, 1},         // birth-day to you, hap-py
        {7, 4},  {4, 4},  {0, 4}, {-1, 4}, {-3, 4}, {5, 3},  {5, 1}, // birth-day dear …, hap-py
        {4, 4},  {0, 4},  {2, 4}, {0, 12},                           // birth-day to you
    };
    static const std::vector<HarmonyStep> harmony{{"V7", 12}, {"I", 12},  {"V7", 12}, {"V7", 12}, {"I", 12},
                                                  {"I", 12},  {"IV", 12}, {"I", 8},   {"V7", 4},  {"I", 12}};
    return layOut(tune, 8, harmony, 9 * 12, key, beatsPerBar);
}

BirthdayVerse birthdayTag(const Key& key, int beatsPerBar) {
    static const std::vector<TuneNote> tune{{5, 12}, {4, 4}, {0, 4}, {2, 4}, {0, 24}};
    static const std::vector<HarmonyStep> harmony{{"IV", 12}, {"I", 8}, {"V7", 4}, {"I", 24}};
    return layOut(tune, 0, harmony, 4 * 12, key, beatsPerBar);
}

} // namespace songs
