/*
 * Turns rows of float colours into opaque 8-bit RGBA pixels, clamping each channel to [0, 1]; the
 * alpha that comes in is ignored.
 */
#include "reference/Shading.h"

namespace reference_transitions {

void storeRow(const Color* colors, int count, uint8_t* out) {
    const Color zero{0, 0, 0, 0}, one{1, 1, 1, 1};
    for (int i = 0; i < count; ++i) {
        Color c = colors[i];
        c = c > zero ? c : zero; // NaN fails the test and becomes 0
        c = c < one ? c : one;
        // Adding 0.5 makes the truncating conversion round to nearest: 0.5 becomes 128.0 and is
        // stored as 128.
        c = c * 255.f + 0.5f;
#if defined(__SSE2__)
        const __m128i lanes = _mm_cvttps_epi32(__m128(c));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(lanes, lanes), lanes);
        const uint32_t word = uint32_t(_mm_cvtsi128_si32(bytes)) | 0xFF000000u;
#else
        const uint32_t word = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
#endif
        std::memcpy(out + 4 * i, &word, 4);
    }
}

} // namespace reference_transitions
