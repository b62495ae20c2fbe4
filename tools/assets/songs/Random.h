#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace songs {

// Small deterministic generator (SplitMix64): the same seed gives the same
// music on every machine and standard library.
class Random {
  public:
    explicit Random(std::string_view seedText) : state_(hash(seedText)) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform integer in [low, high].
    int between(int low, int high) { return low + static_cast<int>(next() % uint64_t(high - low + 1)); }
    bool chance(double probability) { return double(next() >> 11) * 0x1.0p-53 < probability; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[next() % items.size()]; }

  private:
    static uint64_t hash(std::string_view text) {
        uint64_t h = 1469598103934665603ull; // FNV-1a
        for (unsigned char c : text)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }
    uint64_t state_;
};

} // namespace songs
