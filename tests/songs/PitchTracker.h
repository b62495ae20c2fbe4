#pragma once

#include "Audio.h"

#include <optional>
#include <vector>

// Follows the pitch that dominates a mix within a register, one short frame at a time, by the
// cumulative mean normalised difference of the signal with itself (the YIN method).
class PitchTracker {
  public:
    PitchTracker(const songs::StereoAudio& audio, double lowestHz, double highestHz);

    // The pitch of the 40 ms frame starting at `seconds`; nothing when no period stands out.
    std::optional<double> pitchAt(double seconds) const;

  private:
    std::vector<float> mono_; // at half the sample rate
    int shortestLag_, longestLag_;
};

// 0 for C … 11 for B, nearest to the frequency.
int pitchClassOf(double hz);
// Frequency of a MIDI key (69 = A 440 Hz).
double frequencyOf(double key);
