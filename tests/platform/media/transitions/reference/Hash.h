#pragma once

#include <cstdint>

namespace reference_transitions {

// Deterministic hash of small integers to [0, 1); every effect passes its own salt so that
// effects and arguments stay decorrelated.
inline float hash01(uint32_t salt, uint32_t a, uint32_t b = 0) {
    uint32_t h = salt * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.f / 16777216.f);
}

} // namespace reference_transitions
