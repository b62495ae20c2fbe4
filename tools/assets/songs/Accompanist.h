#pragma once

#include "Random.h"
#include "Recipe.h"
#include "Section.h"

#include <vector>

namespace songs {

// Plays one voice's part of every section: the tune, or a chord or bass pattern over the harmony.
// Keeps the last chord voicing so that chords move smoothly from one to the next.
class Accompanist {
  public:
    Accompanist(const Voice& voice, int channel, int beatsPerBar, Random& random);

    void play(const Section& section, std::vector<Note>& notes);

  private:
    void playSpan(const ChordSpan& span, const ChordSpan* next);
    void playFinal(const ChordSpan& span);
    void playMelody(const Section& section);
    void playPattern(const ChordSpan& span, const char* rhythm, int64_t length, int velocity);
    void playStrum(const ChordSpan& span);
    void playFingerpick(const ChordSpan& span);
    void playBroken(const ChordSpan& span);
    void playArpeggio(const ChordSpan& span);
    void playOstinato(const ChordSpan& span);
    void playCounter(const ChordSpan& span);
    void playBass(const ChordSpan& span, const ChordSpan* next);
    void playTimpani(const ChordSpan& span, const Section& section);

    std::vector<int> voicing(const Chord& chord);
    int bassKey(int pitchClass) const;
    void emit(int64_t tick, int64_t length, int key, int velocity);
    // Steps of the span, as (absolute step, position in its bar).
    std::vector<std::pair<int64_t, int>> stepsOf(const ChordSpan& span) const;

    const Voice voice_;
    const int channel_;
    const int beatsPerBar_;
    const int stepsPerBar_;
    Random& random_;
    double dynamics_ = 1.0;
    std::vector<int> lastVoicing_;
    int lastCounter_ = 0;
    std::vector<Note>* out_ = nullptr;
};

} // namespace songs
