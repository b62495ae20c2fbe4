#pragma once

// Which vector instructions the kernels shade with. The best the processor offers is chosen at
// run time; WISHREEL_SIMD=scalar|sse2|avx2 asks for a lower one (tests and benchmarks compare the
// paths). SSE2 is part of every x86-64 processor; other processors take the scalar path.
namespace transitions {

enum class SimdPath { Scalar, Sse2, Avx2 };

// The path for the next frame: the requested one if the processor has it, else the best it has.
SimdPath simdPath();

const char* simdPathName(SimdPath path);

} // namespace transitions
