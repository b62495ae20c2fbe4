#pragma once

#include "Recipe.h"
#include "Score.h"

namespace songs {

// Turns a recipe into a score: the form laid out in time, every voice's notes, the drums, the
// groove's swing and the slowing down into the last chord.
Score arrange(const Recipe& recipe);

} // namespace songs
