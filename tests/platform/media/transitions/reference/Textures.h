#pragma once

#include <memory>
#include <vector>

namespace reference_transitions {

// One float per pixel, rows top first.
using Texture = std::vector<float>;

// Procedural maps that depend only on the picture size; each is built once per size and shared
// between threads.

// Cloudy fractal gradient noise in [0, 1] (about four soft blobs across plus finer detail).
std::shared_ptr<const Texture> displacementMap(int width, int height);

// Two-turn spiral from the centre, values in [0, 1): the reveal order of the luma wipe.
std::shared_ptr<const Texture> spiralLumaMap(int width, int height);

} // namespace reference_transitions
