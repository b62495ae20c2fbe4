#include "platform/media/transitions/FastTrig.h"

#include <gtest/gtest.h>

#include <cmath>

// The kernels decide pixels with the library wherever the approximation is within 1e-4 of a turn
// (6e-4 radians) of a threshold, so its error must stay far below that, in every octant.
TEST(FastTrig, Atan2AgreesWithTheLibraryEverywhere) {
    float largest = 0;
    for (int a = -200; a <= 200; ++a)
        for (int b = -200; b <= 200; ++b) {
            const float y = float(a) * 0.0125f + 0.003f * float(b % 7), x = float(b) * 0.0125f;
            if (x == 0 && y == 0) continue;
            largest = std::max(largest, std::abs(transitions::fastAtan2(y, x) - std::atan2(y, x)));
        }
    EXPECT_LT(largest, 1e-6f);
    // On the axes, where the octant choices meet.
    const struct {
        float y, x;
    } axes[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, -1}, {1e-30f, -1}, {-1e-30f, -1}};
    for (const auto& c : axes)
        EXPECT_NEAR(transitions::fastAtan2(c.y, c.x), std::atan2(c.y, c.x), 1e-6f) << c.y << ", " << c.x;
}

// A caller tells the centre of the picture apart by the NaN.
TEST(FastTrig, Atan2OfTheOriginIsNotANumber) {
    EXPECT_TRUE(std::isnan(transitions::fastAtan2(0, 0)));
}
