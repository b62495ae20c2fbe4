#pragma once
// Motion that repeats exactly once per animation loop: every particle moves a
// whole number of laps or cycles per loop, so the last frame leads seamlessly
// into the first. `phase` runs over [0, 1) during one loop.
#include <cmath>

namespace looping {

// Position along a span that the particle crosses `laps` times per loop.
inline double lap(double start, double phase, int laps, double span) {
    double at = std::fmod(start + phase * laps * span, span);
    return at < 0 ? at + span : at;
}

// A sine wave with a whole number of cycles per loop.
inline double wave(double phase, int cycles, double offset = 0) {
    return std::sin(2 * M_PI * (phase * cycles + offset));
}

// Time since an event that happens once per loop at `eventPhase`, in [0, 1).
inline double age(double phase, double eventPhase) {
    double a = std::fmod(phase - eventPhase, 1.0);
    return a < 0 ? a + 1 : a;
}

} // namespace looping
