// The run finder behind the kernels that copy what lies fully inside or outside a centred shape:
// whatever its estimate, it must return exactly the columns where the test holds.
#include "platform/media/transitions/CentredSpan.h"

#include <gtest/gtest.h>

#include <cmath>

using transitions::centredSpan;
using transitions::Span;

TEST(CentredSpan, FindsExactlyTheColumnsWhereTheTestHoldsWhateverTheEstimate) {
    for (int width : {1, 2, 3, 8, 17, 64})
        for (double reach : {-1.0, 0.0, 0.4, 0.5, 1.0, 3.3, 8.0, 40.0})
            // Good, short, long, far off, "none" and undefined estimates of the half width.
            for (double estimate : {reach, reach - 2.7, reach + 3.2, 100.0, -1.0, std::nan("")}) {
                // Within `reach` of the middle, measured from column centres in floats.
                const auto inside = [&](int i) {
                    return std::abs(float(i) + 0.5f - 0.5f * float(width)) <= float(reach);
                };
                int first = width, last = -1;
                for (int i = 0; i < width; ++i)
                    if (inside(i)) first = std::min(first, i), last = std::max(last, i);
                const Span span = centredSpan(width, estimate, inside);
                const auto where = ::testing::Message()
                                   << "width " << width << ", reach " << reach << ", estimate " << estimate;
                if (last < 0) {
                    EXPECT_TRUE(span.empty()) << where;
                    EXPECT_TRUE(span.begin >= 0 && span.begin <= width) << where;
                } else {
                    EXPECT_EQ(span.begin, first) << where;
                    EXPECT_EQ(span.end, last + 1) << where;
                }
            }
}

TEST(CentredSpan, TakesARunThatRoundingMovedOffTheMiddle) {
    // Rounding may leave a run of one column on either side of the middle of an even row.
    const struct { int width, only; } cases[] = {{8, 3}, {8, 4}, {2, 0}, {2, 1}};
    for (const auto& c : cases) {
        const Span span = centredSpan(c.width, -1, [&](int i) { return i == c.only; });
        EXPECT_EQ(span.begin, c.only) << c.width << " " << c.only;
        EXPECT_EQ(span.end, c.only + 1) << c.width << " " << c.only;
    }
}
