#include "platform/media/AssetImageGenerator.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

namespace {

using fixtures::sharedFixture;

TEST(AssetImageGenerator, ExactTimesPickTheFrameShowingThen) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(sharedFixture("colour.mp4")));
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
        MediaTime actual;
        QString error;
        const QImage image = generator.copyImageAtTime(c.time, &actual, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(fixtures::near(fixtures::pixel(image, 32, 24), fixtures::colourOfFrame(c.frame)))
            << c.time.toString() << " gave " << fixtures::pixel(image, 32, 24).name().toStdString();
        EXPECT_EQ(actual, MediaTime(c.frame, 30)) << c.time.toString();
    }
}

TEST(AssetImageGenerator, TimesOutsideTheMovieAreErrors) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(sharedFixture("colour.mp4")));
    for (const MediaTime& time :
         {MediaTime(3, 1), MediaTime(10, 1), MediaTime(-1, 30), MediaTime::invalid()}) {
        QString error;
        EXPECT_TRUE(generator.copyImageAtTime(time, nullptr, &error).isNull()) << time.toString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(AssetImageGenerator, AppliesThePreferredTransformWhenAsked) {
    const auto asset = UrlAsset::assetWithURL(sharedFixture("rotated.mp4"));
    AssetImageGenerator generator(asset);
    EXPECT_EQ(generator.copyImageAtTime(MediaTime(1, 2)).size(), QSize(64, 48));

    generator.appliesPreferredTrackTransform = true;
    const QImage upright = generator.copyImageAtTime(MediaTime(1, 2));
    ASSERT_EQ(upright.size(), QSize(48, 64));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 8, 8), Qt::green));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 40, 8), Qt::red));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(upright, 24, 56), Qt::blue));
}

} // namespace
