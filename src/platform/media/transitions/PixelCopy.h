#pragma once

// Output pixels that are plain copies of a picture's pixels, written as 32-bit words: no
// conversion to colours and back. Like storeRow(), they make every pixel opaque.

#include "platform/media/transitions/Simd.h"

#include <cstdint>
#include <cstring>

namespace transitions {

inline uint32_t opaqueWord(const uint8_t* pixel) {
    uint32_t word;
    std::memcpy(&word, pixel, 4);
    return word | 0xFF000000u; // alpha is the fourth byte
}

// Copies count pixels.
inline void copyOpaque(const uint8_t* from, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        const uint32_t word = opaqueWord(from + 4 * i);
        std::memcpy(out + 4 * i, &word, 4);
    }
}

// Pixel i of `to` where choice[i] is 1, of `from` where it is 0.
inline void pickPixels(const float* choice, const uint8_t* from, const uint8_t* to, int count, uint8_t* out,
                       SimdPath path) {
    vectorised(path, [&] {
        for (int i = 0; i < count; ++i) {
            const uint32_t word = choice[i] != 0 ? opaqueWord(to + 4 * i) : opaqueWord(from + 4 * i);
            std::memcpy(out + 4 * i, &word, 4);
        }
    });
}

} // namespace transitions
