/*
 * Stereo sound as two parallel vectors, kept equally long because frames() counts only the left.
 */
#pragma once

#include <cstddef>
#include <vector>

namespace songs {

constexpr int sampleRate = 44100;

struct StereoAudio {
    std::vector<float> left;
    std::vector<float> right;

    std::size_t frames() const { return left.size(); }
};

} // namespace songs
