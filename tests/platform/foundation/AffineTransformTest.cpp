/*
 * Checks how transforms combine, turn and invert, against points worked out by hand. Order is the
 * main concern: swapping the two arguments of a combination gives another transform, so both
 * orders are tested with the same parts.
 */
#include "platform/foundation/AffineTransform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Compares with a small tolerance, as sines, cosines and inverses carry rounding.
void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}
} // namespace

TEST(AffineTransform, ConcatAppliesFirstThenSecond) {
    const auto quarter = AffineTransform::rotation(M_PI / 2);
    const auto shift = AffineTransform::translation(1080, 0);
    const auto twice = AffineTransform::scale(2, 2);
    // Moving first takes (1, 0) to (1081, 0) and the turn then gives (0, 1081); turning first
    // gives (0, 1) and the move then (1080, 1).
    struct Case {
        AffineTransform t;
        QPointF in, out;
    } cases[] = {
        {AffineTransform::concat(quarter, shift), {1, 0}, {1080, 1}}, // rotate, then move
        {AffineTransform::concat(shift, quarter), {1, 0}, {0, 1081}}, // move, then rotate
        {AffineTransform::concat(twice, shift), {3, 4}, {1086, 8}},
        {AffineTransform::concat(shift, twice), {3, 4}, {2166, 8}},
        {AffineTransform::concat(AffineTransform::identity(), quarter), {0, 1}, {-1, 0}},
    };
    for (const auto& c : cases)
        expectPoint(c.t.apply(c.in), c.out);
}

TEST(AffineTransform, QuarterTurnIsExactAndInvertible) {
    auto q = AffineTransform::rotation(M_PI / 2);
    // The first two numbers are the image of (1, 0), the next two that of (0, 1), and the last two
    // the shift.
    EXPECT_EQ(q, (AffineTransform{0, 1, -1, 0, 0, 0}));
    auto t = AffineTransform::concat(q, AffineTransform::translation(1080, 0));
    auto back = AffineTransform::concat(t, t.inverted());
    expectPoint(back.apply({123, 456}), {123, 456});
    // A 1920 × 1080 picture turned a quarter is 1080 × 1920.
    EXPECT_EQ(q.applyToSize({1920, 1080}), QSizeF(1080, 1920));
    // The turn maps (x, y) to (-y, x), so the rectangle lands left of the origin. applyToSize
    // above gives the extent without that sign.
    EXPECT_EQ(q.applyToRect({0, 0, 1920, 1080}), QRectF(-1080, 0, 1080, 1920));
    EXPECT_TRUE(AffineTransform{}.isIdentity());
    // The determinant is 1 x 4 - 2 x 2 = 0, so no inverse exists and the identity stands in for
    // it.
    EXPECT_EQ((AffineTransform{1, 2, 2, 4, 0, 0}).inverted(), AffineTransform::identity()); // singular
}
