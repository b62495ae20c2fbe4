#pragma once
// A small seeded random source (splitmix64) so that every generated picture is
// the same on every build and every machine.
#include <cstdint>

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return int(next() % uint64_t(count)); }
    bool chance(double probability) { return unit() < probability; }

  private:
    uint64_t state_;
};
