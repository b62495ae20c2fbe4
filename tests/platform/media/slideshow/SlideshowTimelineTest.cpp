#include "platform/media/slideshow/SlideshowTimeline.h"

#include <gtest/gtest.h>

TEST(SlideshowTimeline, HoldsAndTransitionsAddUpExactly) {
    struct Case {
        int photos;
        int64_t frames;
        size_t segments;
    } cases[] = {{1, 60, 1}, {2, 150, 3}, {3, 240, 5}, {15, 1320, 29}};
    for (const auto& c : cases) {
        SlideshowTimeline t(c.photos, 2.0, 1.0, 30);
        EXPECT_EQ(t.totalFrames(), c.frames) << c.photos;
        EXPECT_EQ(t.segments().size(), c.segments);
        EXPECT_EQ(t.duration(), MediaTime::fromSeconds(2.0 * c.photos + 1.0 * (c.photos - 1), 600));
    }
    SlideshowTimeline three(3, 2.0, 1.0, 30);
    EXPECT_TRUE(three.segments()[1].transition);
    EXPECT_EQ(three.segments()[1].photo, 0);
    EXPECT_EQ(three.segments()[3].photo, 1);
    // Transition frames never repeat the held photos exactly.
    EXPECT_GT(SlideshowTimeline::progress(0, 30), 0.0);
    EXPECT_LT(SlideshowTimeline::progress(29, 30), 1.0);
}
