#pragma once

#include "Random.h"
#include "Recipe.h"
#include "Section.h"

#include <vector>

namespace songs {

// Lays the recipe's form out in time: harmony and melody of every section, repeated until the music
// lasts the recipe's minimum length, ending with the cadence.
std::vector<Section> layOutForm(const Recipe& recipe, Random& random);

} // namespace songs
