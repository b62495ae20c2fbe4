/*
 * Asks an image generator for pictures at given times and checks which frame comes back, at what
 * size and which way up. The frames of the fixture movie differ in colour, so one pixel in the
 * middle is enough to recognise a frame. Times outside the movie must give an error text and no
 * picture. For the display matrix cases the test writes small movies of its own and checks both
 * the matrix read back and the picture made with it.
 */
#include "platform/media/AssetImageGenerator.h"
#include "MediaFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::sharedFixture;

TEST(AssetImageGenerator, ExactTimesPickTheFrameShowingThen) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(sharedFixture("colour.mp4")));
    // Zero tolerance on both sides rules out a nearby frame that would be easier to reach, so the
    // result must be the one on display at that time.
    generator.requestedTimeToleranceBefore = MediaTime::zero();
    generator.requestedTimeToleranceAfter = MediaTime::zero();
    struct Case {
        MediaTime time;
        int frame;
    };
    // In order, backwards and far ahead: the reader must seek both ways.
    for (const Case& c : {Case{MediaTime(0, 1), 0}, Case{MediaTime(1, 30), 1}, Case{MediaTime(3, 60), 1},
                          Case{MediaTime(45, 30), 45}, Case{MediaTime(2999, 1000), 89},
                          Case{MediaTime(29, 30), 29}, Case{MediaTime(1, 600), 0}}) {
        // Receives the start of the frame that was delivered, not the time asked for. 2999/1000 s
        // is 89.97 frames in, so frame 89 is showing and the time reported is 89/30; 3/60 s is 1.5
        // frames in and gives 1/30.
        MediaTime actual;
        const Result<QImage> result = generator.copyImageAtTime(c.time, &actual);
        ASSERT_TRUE(result) << result.error().toStdString();
        const QImage& image = *result;
        EXPECT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(fixtures::near(fixtures::pixel(image, 32, 24), fixtures::colourOfFrame(c.frame)))
            << c.time.toString() << " gave " << fixtures::pixel(image, 32, 24).name().toStdString();
        EXPECT_EQ(actual, MediaTime(c.frame, 30)) << c.time.toString();
    }
}

TEST(AssetImageGenerator, TimesOutsideTheMovieAreErrors) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(sharedFixture("colour.mp4")));
    // The movie has 90 frames at 30 a second, so 3 s is its exclusive end and the first time past
    // the last frame.
    for (const MediaTime& time :
         {MediaTime(3, 1), MediaTime(10, 1), MediaTime(-1, 30), MediaTime::invalid()}) {
        const Result<QImage> image = generator.copyImageAtTime(time);
        EXPECT_FALSE(image) << time.toString();
        EXPECT_FALSE(image.error().isEmpty());
    }
}

TEST(AssetImageGenerator, AppliesThePreferredTransformWhenAsked) {
    const auto asset = UrlAsset::assetWithURL(sharedFixture("rotated.mp4"));
    AssetImageGenerator generator(asset);
    const Result<QImage> stored = generator.copyImageAtTime(MediaTime(1, 2));
    ASSERT_TRUE(stored) << stored.error().toStdString();
    EXPECT_EQ(stored->size(), QSize(64, 48));

    // Changed on a generator that has already delivered a picture, so the setting must take effect
    // on the next call.
    generator.appliesPreferredTrackTransform = true;
    const Result<QImage> turned = generator.copyImageAtTime(MediaTime(1, 2));
    ASSERT_TRUE(turned) << turned.error().toStdString();
    const QImage& upright = *turned;
    ASSERT_EQ(upright.size(), QSize(48, 64));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 8, 8), Qt::green));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 40, 8), Qt::red));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 24, 56), Qt::blue));
}

// A display matrix that scales, shears or turns by an odd angle would ask for pictures of any size.
TEST(AssetImageGenerator, DisplayMatricesOtherThanQuarterTurnsAreSnapped) {
    struct Case {
        const char* name;
        AffineTransform written, read;
        QSize picture;
    };
    // Sine and cosine of 45 degrees are both the square root of one half.
    const double turn45 = std::sqrt(0.5);
    const AffineTransform turn = fixtures::quarterTurn();
    // Only whole quarter turns and mirrors are kept. The scaled quarter turn loses its factors 1.3
    // and 0.9 but keeps its direction and offset, so width and height swap. The mirror sends x to
    // 64 − x, which stays inside the 64 pixel width, and is read back unchanged. The others fall
    // back to the identity.
    for (const Case& c : {
             Case{"huge scale", AffineTransform::scale(3000, 3000), AffineTransform::identity(), {64, 48}},
             Case{"shear", {1, 0, 5, 1, 0, 0}, AffineTransform::identity(), {64, 48}},
             Case{"45 degrees",
                  {turn45, turn45, -turn45, turn45, 0, 0},
                  AffineTransform::identity(),
                  {64, 48}},
             Case{"scaled quarter turn", {0, 1.3, -0.9, 0, turn.tx, turn.ty}, turn, {48, 64}},
             Case{"mirror", {-1, 0, 0, 1, 64, 0}, {-1, 0, 0, 1, 64, 0}, {64, 48}},
         }) {
        QTemporaryDir dir;
        fixtures::MovieSpec spec;
        spec.displayTransform = c.written;
        // A few frames will do, as only the picture at time zero is read.
        spec.frames = 3;
        const auto asset = UrlAsset::assetWithURL(fixtures::makeMovie(dir.filePath("m.mp4"), spec));
        ASSERT_FALSE(asset->tracksWithMediaType(MediaType::Video).empty()) << c.name;
        EXPECT_EQ(asset->tracksWithMediaType(MediaType::Video).front()->preferredTransform(), c.read)
            << c.name;
        AssetImageGenerator generator(asset);
        generator.appliesPreferredTrackTransform = true;
        const Result<QImage> picture = generator.copyImageAtTime(MediaTime::zero());
        ASSERT_TRUE(picture) << c.name;
        // Applied as written, the first matrix would ask for 64 × 3000 by 48 × 3000, or 192000 by
        // 144000 pixels.
        EXPECT_EQ(picture->size(), c.picture) << c.name;
    }
}

} // namespace
