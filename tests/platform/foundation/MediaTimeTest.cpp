/*
 * Checks that media times behave as exact fractions of a value over a timescale: they compare, add
 * and subtract without rounding, and rounding enters only when seconds are turned into a time.
 * Expected results are mostly written as times too, so the equality checks lean on the comparison
 * covered first. Invalid and infinite times run through the same operators as ordinary ones.
 */
#include "platform/foundation/MediaTime.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(MediaTime, ComparesExactlyAcrossTimescales) {
    struct Case {
        MediaTime a, b;
        int expected; // sign of a <=> b
    } cases[] = {
        {MediaTime(1, 3), MediaTime(10, 30), 0},
        {MediaTime(1, 3), MediaTime(333333333, 1000000000), 1}, // no rounding through doubles
        {MediaTime(600, 600), MediaTime(1, 1), 0},
        {MediaTime(-1, 2), MediaTime(0, 1), -1},
        {MediaTime::invalid(), MediaTime(-1000, 1), -1},
        {MediaTime::positiveInfinity(), MediaTime(INT64_MAX, 1), 1},
        {MediaTime(INT64_MAX, 1), MediaTime(INT64_MAX - 1, 1), 1}, // needs 128-bit products
    };
    for (const auto& c : cases) {
        auto order = c.a <=> c.b;
        int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.expected) << c.a.toString() << " vs " << c.b.toString();
    }
}

TEST(MediaTime, ArithmeticKeepsExactValues) {
    // 1/3 + 1/6 = 1/2 exactly, on the common timescale.
    MediaTime sum = MediaTime(1, 3) + MediaTime(1, 6);
    EXPECT_EQ(sum, MediaTime(1, 2));
    // 3/6 and 1/2 compare equal, so the scale needs a check of its own: 6 is the least common
    // multiple of 3 and 6, not their product 18.
    EXPECT_EQ(sum.timescale(), 6);
    // A 30 fps frame count and a 48 kHz sample count meet exactly.
    EXPECT_EQ(MediaTime(240, 30) - MediaTime(384000, 48000), MediaTime::zero());
    EXPECT_EQ(MediaTime(2, 30) * 3, MediaTime(6, 30));
    EXPECT_FALSE((MediaTime::invalid() + MediaTime(1, 1)).isValid());
    EXPECT_TRUE((MediaTime::positiveInfinity() - MediaTime(1, 1)).isIndefinite());
}

TEST(MediaTime, SecondsConstructorRoundsToTheTimescale) {
    struct Case {
        double seconds;
        int32_t timescale;
        int64_t value;
    } cases[] = {{2.5, 600, 1500}, {7.5, 1, 8}, {1.0 / 3.0, 30, 10}, {-0.25, 4, -1}, {0.0, 90000, 0}};
    for (const auto& c : cases) {
        // 7.5 s at timescale 1 must give 8, where cutting off the fraction would give 7.
        MediaTime t = MediaTime::fromSeconds(c.seconds, c.timescale);
        EXPECT_EQ(t.value(), c.value) << c.seconds;
        EXPECT_EQ(t.timescale(), c.timescale);
    }
    EXPECT_FALSE(MediaTime::fromSeconds(1.0, 0).isValid());
    EXPECT_FALSE(MediaTime::fromSeconds(std::nan(""), 600).isValid());
    EXPECT_DOUBLE_EQ(MediaTime(3, 4).seconds(), 0.75);
    EXPECT_EQ(MediaTime(1, 3).convertScale(600), MediaTime(200, 600));
}

TEST(MediaTimeRange, EndAndContainment) {
    MediaTimeRange r{MediaTime::fromSeconds(2.5, 600), MediaTime::fromSeconds(5.0, 600)};
    EXPECT_EQ(r.end(), MediaTime(15, 2));
    EXPECT_TRUE(r.containsTime(MediaTime(5, 2)));
    // The end is exclusive: 5/2 + 5 = 15/2 lies outside while the start 5/2 lies inside, so
    // adjoining ranges share no instant.
    EXPECT_FALSE(r.containsTime(MediaTime(15, 2)));
    EXPECT_TRUE(r.isValid());
    EXPECT_FALSE((MediaTimeRange{MediaTime(0, 1), MediaTime(-1, 1)}).isValid());
}
