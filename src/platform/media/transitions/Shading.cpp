/*
 * Turns float colours into opaque bytes, clamping all four lanes of a pixel together.
 */
#include "platform/media/transitions/Shading.h"

namespace transitions {

void storeRow(const Color* colors, int count, uint8_t* out) {
    typedef int32_t Int4 __attribute__((vector_size(16)));
    const Color zero{0, 0, 0, 0}, one{1, 1, 1, 1};
    for (int i = 0; i < count; ++i) {
        Color c = colors[i];
        c = c > zero ? c : zero; // NaN fails the test and becomes 0
        c = c < one ? c : one;
        // The conversion truncates, so adding 0.5 first rounds: 0.5 becomes 127.5 + 0.5 = 128.
        Bytes4 bytes = __builtin_convertvector(__builtin_convertvector(c * 255.f + 0.5f, Int4), Bytes4);
        bytes[3] = 255;
        std::memcpy(out + 4 * i, &bytes, 4);
    }
}

} // namespace transitions
