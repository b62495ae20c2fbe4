#pragma once
// A seeded random source that gives the same numbers on every platform, so
// that the artwork is the same on every build.
#include <cstdint>
#include <random>

class Random {
  public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    // Uniform in [low, high).
    double uniform(double low, double high) {
        return low + (high - low) * (double(m_engine()) / 4294967296.0);
    }
    int below(int count) { return int(m_engine() % std::uint32_t(count)); }

  private:
    std::mt19937 m_engine;
};
