#pragma once

// Which vector instructions the kernels shade with. The best the processor offers is chosen at
// run time; WISHREEL_SIMD=scalar|sse2|avx2 asks for a lower one (tests and benchmarks compare the
// paths). The baseline is what the build targets without extra options: SSE2 on every x86-64
// processor (so there "scalar" and "sse2" both name it), plain scalar code elsewhere.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace transitions {

enum class SimdPath { Baseline, Avx2 };

// The path for the next frame: the requested one if the processor has it, else the best it has.
SimdPath simdPath();

// "avx2", or "sse2" / "scalar" for the baseline on x86-64 / other processors.
const char* simdPathName(SimdPath path);

#if defined(__x86_64__)
template <class Loop> __attribute__((target("avx2"), flatten)) void runWithAvx2(Loop& loop) {
    loop();
    _mm256_zeroupper(); // later SSE code would pay for dirty upper register halves
}
#endif

template <class Loop> __attribute__((flatten)) void runWithBaseline(Loop& loop) {
    loop();
}

// Runs loop() compiled for the path: its body is inlined into an AVX2 and a baseline copy, so that
// plain loops over arrays in it are vectorised eight or four floats wide. The arithmetic and its
// order are the same in both copies (no fused multiply-add), so the results are too.
template <class Loop> void vectorised(SimdPath path, Loop&& loop) {
#if defined(__x86_64__)
    if (path == SimdPath::Avx2) return runWithAvx2(loop);
#endif
    runWithBaseline(loop);
}

} // namespace transitions
