#pragma once

#include "Random.h"
#include "Recipe.h"
#include "Section.h"

#include <vector>

namespace songs {

// Plays the groove on the drum channel: the pattern for the section's intensity, a fill into a
// bigger section, a crash where one begins, and one last hit on the final chord.
class Drummer {
  public:
    Drummer(Groove groove, int beatsPerBar, Random& random);

    void play(const Section& section, const Section* next, std::vector<Note>& notes);

  private:
    void hit(int64_t tick, int key, int velocity, std::vector<Note>& notes);

    const Groove groove_;
    const int beatsPerBar_;
    Random& random_;
    double dynamics_ = 1.0;
};

} // namespace songs
