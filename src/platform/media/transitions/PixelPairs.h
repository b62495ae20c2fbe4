#pragma once

// Loads of a pixel together with its right neighbour as one 8-byte pair, eight at a time: on the
// processors we measured, single 8-byte loads beat the AVX2 gather instructions.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace transitions {

// Four pixel pairs at the given byte offsets from base.
__attribute__((target("avx2"))) inline __m256i pairsAt(const uint8_t* base, const int* offsets) {
    auto pair = [&](int k) {
        long long bits;
        std::memcpy(&bits, base + offsets[k], 8);
        return bits;
    };
    return _mm256_setr_epi64x(pair(0), pair(1), pair(2), pair(3));
}

// The left and the right pixels of eight pairs held as four in each of two registers.
struct PairHalves {
    __m256i left, right;
};

__attribute__((target("avx2"))) inline PairHalves pairHalves(__m256i low, __m256i high) {
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    low = _mm256_permutevar8x32_epi32(low, order);
    high = _mm256_permutevar8x32_epi32(high, order);
    return {_mm256_permute2x128_si256(low, high, 0x20), _mm256_permute2x128_si256(low, high, 0x31)};
}

} // namespace transitions
#endif
