#include "platform/media/transitions/Simd.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace transitions {

namespace {

SimdPath bestAvailable() {
#if defined(__x86_64__)
    static const SimdPath best = __builtin_cpu_supports("avx2") ? SimdPath::Avx2 : SimdPath::Sse2;
    return best;
#else
    return SimdPath::Scalar;
#endif
}

} // namespace

const char* simdPathName(SimdPath path) {
    switch (path) {
    case SimdPath::Scalar:
        return "scalar";
    case SimdPath::Sse2:
        return "sse2";
    case SimdPath::Avx2:
        return "avx2";
    }
    return "scalar";
}

SimdPath simdPath() {
    const SimdPath best = bestAvailable();
    // Read on every frame, so that a test can switch paths between frames.
    const char* requested = std::getenv("WISHREEL_SIMD");
    if (!requested) return best;
    for (SimdPath path : {SimdPath::Scalar, SimdPath::Sse2, SimdPath::Avx2})
        if (std::strcmp(requested, simdPathName(path)) == 0) return path < best ? path : best;
    return best;
}

} // namespace transitions
