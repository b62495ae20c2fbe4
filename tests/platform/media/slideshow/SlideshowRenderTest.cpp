// One pass makes the decorated movie: the look recolours every picture, and
// glitter, theme and overlay lie over it in that order, at the right times.
#include "platform/media/slideshow/SlideshowRender.h"
#include "MediaFixtures.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/slideshow/MovieMaker.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::countVideoFrames;
using fixtures::near;
using fixtures::pixel;

constexpr int side = MovieMaker::movieSide;

Image solid(QColor c) {
    QImage img(160, 160, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

// A look that turns every colour into its negative.
LookupFilter negative() {
    QImage image(LookupFilter::imageSide, LookupFilter::imageSide, QImage::Format_RGB32);
    const auto level = [](int index) { return 255 - int(std::lround(index * 255.0 / 63.0)); };
    for (int blue = 0; blue < 64; ++blue)
        for (int green = 0; green < 64; ++green)
            for (int red = 0; red < 64; ++red)
                image.setPixelColor((blue % 8) * 64 + red, (blue / 8) * 64 + green,
                                    QColor(level(red), level(green), level(blue)));
    return LookupFilter::fromImage(image).value();
}

// A transparent movie-sized picture with `colour` in `area`.
QImage covering(QRect area, QColor colour) {
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(area, colour);
    return picture;
}

QImage pictureAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    generator.requestedTimeToleranceBefore = MediaTime::zero();
    generator.requestedTimeToleranceAfter = MediaTime::zero();
    return generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600)).value();
}

class SlideshowRenderTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;

    // Two photos, red then blue, a hard cut between them; 5 s in all.
    SlideshowRender render(const QString& name) const {
        SlideshowRender r;
        r.photos = {solid(QColor(200, 40, 40)), solid(QColor(40, 40, 200))};
        r.effects = {0};
        r.holdSeconds = 2;
        r.transitionSeconds = 1;
        r.output = Url::fileURLWithPath(dir.filePath(name));
        return r;
    }

    static void run(const SlideshowRender& r) {
        MediaJob job("render", [&r](MediaJob::Context& context) { return r.run(context); });
        job.start();
        job.waitForFinished();
        ASSERT_EQ(job.status(), MediaJob::Status::Completed) << job.error().toStdString();
    }
};

TEST_F(SlideshowRenderTest, TheLookRecoloursHeldAndBlendedPicturesAlike) {
    SlideshowRender r = render("look.mp4");
    r.look = negative();
    run(r);
    EXPECT_TRUE(near(pixel(pictureAt(r.output, 1.0), side / 2, side / 2), QColor(55, 215, 215), 14));
    EXPECT_TRUE(near(pixel(pictureAt(r.output, 4.0), side / 2, side / 2), QColor(215, 215, 55), 14));
    EXPECT_EQ(countVideoFrames(r.output), 150);
}

// Glitter under the theme under the overlay: where all three cover a pixel the overlay shows; the
// theme's pictures follow its key times from the start of the movie, again on every pass.
TEST_F(SlideshowRenderTest, DecorationsStackInOrderAndTheThemeFollowsItsKeyTimes) {
    SlideshowRender r = render("decorated.mp4");
    KeyframeAnimation theme;
    // Drawn at a quarter of the movie's size: the theme is stretched over the whole picture.
    QImage yellow(side / 4, side / 4, QImage::Format_ARGB32_Premultiplied), magenta = yellow;
    yellow.fill(Qt::transparent);
    magenta.fill(Qt::transparent);
    QPainter(&yellow).fillRect(0, 0, side / 8, side / 4, Qt::yellow);
    QPainter(&magenta).fillRect(0, 0, side / 8, side / 4, Qt::magenta);
    theme.values = {yellow, magenta};
    theme.keyTimes = {0, 0.5};
    theme.duration = 1.0;
    theme.repeatCount = std::numeric_limits<float>::max();
    FrameDecorations::Layers layers;
    layers.glitter = covering(QRect(0, 0, side, side / 2), Qt::white);
    layers.theme = theme;
    layers.overlay = covering(QRect(0, 0, side / 4, side / 4), Qt::green);
    Result<FrameDecorations> decorations = FrameDecorations::make(layers, QSize(side, side));
    ASSERT_TRUE(decorations) << decorations.error().toStdString();
    r.decorations = std::move(decorations).value();
    run(r);

    const QPoint overlaid(side / 8, side / 8), themed(side / 4, side / 4 + 40),
        glittered(side * 3 / 4, side / 4), bare(side * 3 / 4, side * 3 / 4);
    const struct {
        double seconds;
        QColor theme;
        QColor photo;
    } cases[] = {{0.2, Qt::yellow, QColor(200, 40, 40)},
                 {0.7, Qt::magenta, QColor(200, 40, 40)},
                 {1.2, Qt::yellow, QColor(200, 40, 40)},
                 {4.6, Qt::magenta, QColor(40, 40, 200)}};
    for (const auto& c : cases) {
        const QImage picture = pictureAt(r.output, c.seconds);
        const std::string at = "at " + std::to_string(c.seconds) + " s";
        EXPECT_TRUE(near(pixel(picture, overlaid.x(), overlaid.y()), Qt::green, 20)) << at;
        EXPECT_TRUE(near(pixel(picture, themed.x(), themed.y()), c.theme, 20)) << at;
        EXPECT_TRUE(near(pixel(picture, glittered.x(), glittered.y()), Qt::white, 12)) << at;
        EXPECT_TRUE(near(pixel(picture, bare.x(), bare.y()), c.photo, 14)) << at;
    }
    EXPECT_EQ(countVideoFrames(r.output), 150);
}

// A wide photo, red on the left and blue on the right: the centred square shows both, a crop its part.
TEST_F(SlideshowRenderTest, ACropShowsItsPartOfThePhotoAndNoCropTheCentredSquare) {
    QImage halves(320, 160, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 160, 160, Qt::red);
    for (const QRectF crop : {QRectF(), QRectF(0.5, 0, 0.5, 1)}) {
        SlideshowRender r = render(crop.isEmpty() ? "centred.mp4" : "cropped.mp4");
        r.photos = {Image{halves, QImageIOHandler::TransformationNone, halves.size()}};
        r.effects = {};
        r.crops = {crop};
        run(r);
        const QImage picture = pictureAt(r.output, 1.0);
        EXPECT_TRUE(near(pixel(picture, side / 8, side / 2), crop.isEmpty() ? Qt::red : Qt::blue, 20));
        EXPECT_TRUE(near(pixel(picture, side * 7 / 8, side / 2), Qt::blue, 20));
    }
}

TEST_F(SlideshowRenderTest, APictureOfAnotherSizeIsRefused) {
    FrameDecorations::Layers layers;
    layers.overlay = QImage(side / 2, side, QImage::Format_ARGB32_Premultiplied);
    const Result<FrameDecorations> made = FrameDecorations::make(layers, QSize(side, side));
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().contains("overlay")) << made.error().toStdString();
}

} // namespace
