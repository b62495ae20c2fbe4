#include "platform/media/transitions/Simd.h"

#include <cstdlib>
#include <cstring>

namespace transitions {

namespace {

SimdPath bestAvailable() {
#if defined(__x86_64__)
    static const SimdPath best = __builtin_cpu_supports("avx2") ? SimdPath::Avx2 : SimdPath::Baseline;
    return best;
#else
    return SimdPath::Baseline;
#endif
}

} // namespace

const char* simdPathName(SimdPath path) {
    if (path == SimdPath::Avx2) return "avx2";
#if defined(__x86_64__)
    return "sse2";
#else
    return "scalar";
#endif
}

SimdPath simdPath() {
    // Read on every frame, so that a test can switch paths between frames.
    const char* requested = std::getenv("WISHREEL_SIMD");
    if (requested && (std::strcmp(requested, "scalar") == 0 || std::strcmp(requested, "sse2") == 0))
        return SimdPath::Baseline;
    return bestAvailable();
}

} // namespace transitions
