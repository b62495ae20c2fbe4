/*
 * Checks colour lookup through 64-step tables stored as tiled images. Small lambdas paint tables
 * whose result can be computed by hand, LookupFilter loads them, and single pixels are sent
 * through and compared. Identity and swap tables test the mapping, a table that jumps at each step
 * exposes the blending between lattice points, and the remaining tests cover alpha, image formats,
 * the bundled table and files that must be refused.
 */
#include "platform/media/LookupFilter.h"

#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A lookup image whose lattice point (red, green, blue), each 0…63, holds colour(red, green, blue).
QImage lookupImage(const std::function<QColor(int, int, int)>& colour) {
    // Blue picks one of 8 by 8 tiles, red the column inside it and green the row. Point (10, 20,
    // 30) lies in tile column 6, row 3, so at pixel (6 * 64 + 10, 3 * 64 + 20) = (394, 212).
    QImage image(LookupFilter::imageSide, LookupFilter::imageSide, QImage::Format_RGB32);
    for (int blue = 0; blue < 64; ++blue)
        for (int green = 0; green < 64; ++green)
            for (int red = 0; red < 64; ++red)
                image.setPixelColor((blue % 8) * 64 + red, (blue / 8) * 64 + green, colour(red, green, blue));
    return image;
}

// A lattice index 0…63 as the 8-bit level it stands for.
int level(int index) {
    // Lattice points seldom fall on whole levels: 31 is 125.48 and becomes 125, 32 is 129.52 and
    // becomes 130.
    return int(std::lround(index * 255.0 / 63.0));
}

QColor filtered(const LookupFilter& look, QColor colour) {
    // One pixel with plain, not premultiplied, alpha, so the colour goes in and comes out
    // unscaled.
    QImage one(1, 1, QImage::Format_RGBA8888);
    one.setPixelColor(0, 0, colour);
    return look.filteredImage(one).pixelColor(0, 0);
}

// Levels on lattice points, just past them, and in between (128 lies 0.62 of the way from tile 31 to 32).
const int kLevels[] = {0, 1, 3, 4, 5, 64, 100, 127, 128, 129, 200, 250, 254, 255};

// One level of slack is needed because the table itself holds values rounded to 8 bits before they
// are blended.
void expectWithinOneLevel(QColor actual, QColor expected, const QString& what) {
    EXPECT_LE(std::abs(actual.red() - expected.red()), 1) << what.toStdString();
    EXPECT_LE(std::abs(actual.green() - expected.green()), 1) << what.toStdString();
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), 1) << what.toStdString();
}

TEST(LookupFilterTest, IdentityAndChannelSwapTablesMapEveryLevel) {
    const auto identity = LookupFilter::fromImage(
        lookupImage([](int r, int g, int b) { return QColor(level(r), level(g), level(b)); }));
    const auto swap = LookupFilter::fromImage(
        lookupImage([](int r, int g, int b) { return QColor(level(b), level(g), level(r)); }));
    ASSERT_TRUE(identity && swap);
    // Red and blue run through all 14 levels and green through three, which makes 588 colours for
    // each table.
    for (int r : kLevels)
        for (int g : {0, 77, 255})
            for (int b : kLevels) {
                const QString what = QString("(%1, %2, %3)").arg(r).arg(g).arg(b);
                expectWithinOneLevel(filtered(*identity, QColor(r, g, b)), QColor(r, g, b),
                                     "identity " + what);
                expectWithinOneLevel(filtered(*swap, QColor(r, g, b)), QColor(b, g, r), "swap " + what);
            }
}

// A table that jumps between lattice points (odd tiles red, odd columns green, odd rows blue)
// shows the interpolation itself: a level between two points takes each in proportion to its nearness.
TEST(LookupFilterTest, LevelsBetweenLatticePointsBlendTheNearestTwoOnEveryAxis) {
    // Each output channel watches a different input axis: red follows blue, green follows red and
    // blue follows green. A mix-up of axes therefore shows in the wrong channel.
    const auto look = LookupFilter::fromImage(lookupImage(
        [](int r, int g, int b) { return QColor(b % 2 ? 255 : 0, r % 2 ? 255 : 0, g % 2 ? 255 : 0); }));
    ASSERT_TRUE(look);
    // The share of the odd lattice point at an 8-bit level, as 0…255.
    auto oddShare = [](int c) {
        // Level 128 sits at 31.62. The lower point 31 is odd and has weight 1 - 0.62, so the share
        // is 255 * 0.376 = 96. Level 255 lands exactly on 63, where the upper weight is zero and
        // the share is 255.
        const double position = c * 63.0 / 255.0;
        const int lower = int(position);
        const double upperWeight = position - lower;
        return 255.0 * (lower % 2 ? 1.0 - upperWeight : upperWeight);
    };
    for (int c : kLevels) {
        // A grey input puts all three axes at the same position, so one expected share serves
        // every channel.
        const QColor out = filtered(*look, QColor(c, c, c));
        EXPECT_NEAR(out.red(), oddShare(c), 1.0) << "blue level " << c;
        EXPECT_NEAR(out.green(), oddShare(c), 1.0) << "red level " << c;
        EXPECT_NEAR(out.blue(), oddShare(c), 1.0) << "green level " << c;
    }
    // One axis at a time: the others on even lattice points leave their share at zero.
    const QColor blueOnly = filtered(*look, QColor(0, 0, 128));
    EXPECT_NEAR(blueOnly.red(), oddShare(128), 1.0);
    // Exactly zero, without tolerance: red and green stand on lattice point 0, which is even, and
    // nothing of point 1 may leak in.
    EXPECT_EQ(blueOnly.green(), 0);
    EXPECT_EQ(blueOnly.blue(), 0);
}

TEST(LookupFilterTest, KeepsAlphaAndTakesAnyImageFormat) {
    const auto swap = LookupFilter::fromImage(
        lookupImage([](int r, int g, int b) { return QColor(level(b), level(g), level(r)); }));
    ASSERT_TRUE(swap);
    QImage picture(300, 3, QImage::Format_ARGB32); // wider than one pass of the row loop
    picture.fill(QColor(10, 120, 240, 77));
    // The last pixel of the last row gets its own colour, so a row tail or final row that is
    // skipped would be noticed.
    picture.setPixelColor(299, 2, QColor(250, 0, 0, 255));
    const QImage out = swap->filteredImage(picture);
    ASSERT_EQ(out.size(), picture.size());
    expectWithinOneLevel(out.pixelColor(0, 0), QColor(240, 120, 10), "first pixel");
    // Alpha passes through untouched, and the colour above must not be scaled by it.
    EXPECT_EQ(out.pixelColor(0, 0).alpha(), 77);
    expectWithinOneLevel(out.pixelColor(299, 2), QColor(0, 0, 250), "last pixel");
    EXPECT_EQ(out.pixelColor(299, 2).alpha(), 255);
}

TEST(LookupFilterTest, BundleIdentityLookIsTheIdentity) {
    const Result<LookupFilter> look = LookupFilter::fromFile(Bundle::urlForResource("BD1", "png").path());
    ASSERT_TRUE(look) << look.error().toStdString();
    // Green stays at 128, between two lattice points, while red and blue run through all pairs of
    // levels.
    for (int r : kLevels)
        for (int b : kLevels)
            expectWithinOneLevel(filtered(*look, QColor(r, 128, b)), QColor(r, 128, b),
                                 QString("(%1, 128, %2)").arg(r).arg(b));
}

TEST(LookupFilterTest, RefusesWhatIsNotALookupImage) {
    QTemporaryDir dir;
    QImage(256, 256, QImage::Format_RGB32).save(dir.filePath("small.png"));
    QImage(512, 511, QImage::Format_RGB32).save(dir.filePath("short.png"));
    QFile text(dir.filePath("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a picture");
    text.close();
    QFile cut(dir.filePath("cut.png"));
    lookupImage([](int, int, int) { return QColor(Qt::red); }).save(dir.filePath("whole.png"));
    QFile whole(dir.filePath("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // The first third still begins with the PNG signature, but the picture data breaks off.
    cut.write(whole.read(whole.size() / 3));
    cut.close();

    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"small.png", "256×256"},     {"short.png", "512×511"},           {"text.png", "not a picture"},
        {"cut.png", "not a picture"}, {"missing.png", "No lookup image"},
    };
    for (const auto& c : cases) {
        const Result<LookupFilter> look = LookupFilter::fromFile(dir.filePath(c.file));
        ASSERT_FALSE(look) << c.file;
        EXPECT_TRUE(look.error().contains(c.reason)) << c.file << ": " << look.error().toStdString();
    }
    // A null image, as a failed load would give, has to be refused as well.
    const Result<LookupFilter> none = LookupFilter::fromImage(QImage());
    EXPECT_FALSE(none);
    // The uncut file loads, which shows that cut.png was refused for being cut and not for its
    // contents.
    EXPECT_TRUE(LookupFilter::fromFile(dir.filePath("whole.png")));
}

} // namespace
