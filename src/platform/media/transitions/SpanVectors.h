#pragma once

// Interpolation spans for eight positions at once (AVX2), shared by the row samplers.
#if defined(__x86_64__)
#include <immintrin.h>

namespace transitions {

struct Spans8 {
    __m256i first, second;
    __m256 weight;
};

// Eight interpolation spans at once, as span() makes them (a NaN position goes to -1).
__attribute__((target("avx2"))) inline Spans8 spans8(__m256 position, int last) {
    const __m256i one = _mm256_set1_epi32(1);
    position = _mm256_min_ps(_mm256_max_ps(position, _mm256_set1_ps(-1)), _mm256_set1_ps(float(last)));
    const __m256i index =
        _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(position, _mm256_set1_ps(1))), one);
    return {_mm256_max_epi32(index, _mm256_setzero_si256()),
            _mm256_min_epi32(_mm256_add_epi32(index, one), _mm256_set1_epi32(last)),
            _mm256_sub_ps(position, _mm256_cvtepi32_ps(index))};
}

// Column spans read as pixel pairs (a pixel and its right neighbour; needs last > 0): the left
// column of each pair and the weight of the right one. A clamped span (both corners the same pixel)
// is read as the pair to its right with weight 0, or the pair to its left with weight 1, which
// gives the same value exactly.
struct PairColumns8 {
    __m256i left;
    __m256 weight;
};

__attribute__((target("avx2"))) inline PairColumns8 pairColumns8(__m256 position, int last) {
    const Spans8 across = spans8(position, last);
    // first == second happens at index -1 (weight to 0) and at the last column (weight to 1).
    const __m256i clampedLeft = _mm256_cmpeq_epi32(across.first, across.second);
    const __m256i atEnd =
        _mm256_and_si256(clampedLeft, _mm256_cmpeq_epi32(across.first, _mm256_set1_epi32(last)));
    __m256 weight = _mm256_andnot_ps(_mm256_castsi256_ps(clampedLeft), across.weight);
    weight = _mm256_blendv_ps(weight, _mm256_set1_ps(1), _mm256_castsi256_ps(atEnd));
    return {_mm256_add_epi32(across.first, atEnd), weight}; // atEnd is -1 where true
}

} // namespace transitions
#endif
