/*
 * Renders a grey photo with two captions and finds them again in the movie by their colours. The
 * pixels that count as red or blue give each caption's bounding box, whose place, order and size
 * are then compared with the layout. A second test passes caption options that cannot be used and
 * expects exit code 2 and no movie.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

constexpr int kMovieSide = 1080;
// Captions are laid out 40 points in from either side of the 390-point preview.
constexpr double kCaptionLeft = 40.0 * kMovieSide / 390.0;
// 350 is 390 − 40. On the picture the limits come to about 110.8 and 969.2 pixels.
constexpr double kCaptionRight = 350.0 * kMovieSide / 390.0;

// The limits are loose because encoding shifts colours a little: #E8262B is 232, 38, 43 and
// passes, the grey photo at 128 does not.
bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}
// Green may go higher here than in isRed, since #2D6BFF is 45, 107, 255.
bool isBlue(QColor c) {
    return c.blue() > 180 && c.red() < 100 && c.green() < 150;
}

// The bounds of the pixels for which `keep` holds.
template <typename Keep> QRect extent(const QImage& image, Keep keep) {
    // Joining a null rectangle with a pixel gives just that pixel, so the box needs no starting
    // value and stays empty when nothing matches.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Two captions, each styled by the options after it: both show in their colours,
// stacked in the middle of the picture and within the caption width.
TEST(RenderCaptions, CaptionsShowInTheirFontsAndColoursInTheMiddle) {
    QTemporaryDir dir;
    const QString movie = dir.filePath("wish.mp4");
    // The second caption uses the --option=value spelling, so both ways of writing an option are
    // covered. It names no font.
    const auto run = runCli({"render", clitest::writePhoto(dir.filePath("a.png"), QColor(128, 128, 128)),
                             "--song", "none", "--text", "HAPPY", "--font", "BowlbyOneSC-Regular",
                             "--text-color", "#E8262B", "--text=MIA", "--text-color=#2D6BFF", "-o", movie});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime(1, 1));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    ASSERT_EQ(picture->size(), QSize(kMovieSide, kMovieSide));
    const QRect red = extent(*picture, isRed), blue = extent(*picture, isBlue);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    EXPECT_LT(red.bottom(), blue.top()) << "the first caption above the second";
    // The pair as a whole sits in the middle: it starts above the centre line and ends below it.
    EXPECT_LT(red.top(), kMovieSide / 2);
    EXPECT_GT(blue.bottom(), kMovieSide / 2);
    for (const QRect& caption : {red, blue}) {
        EXPECT_GE(caption.left(), kCaptionLeft - 2);
        EXPECT_LE(caption.right(), kCaptionRight + 2);
        EXPECT_NEAR(caption.center().x(), kMovieSide / 2, 6) << "centred";
        EXPECT_GT(caption.height(), 30) << "30 points tall letters, stretched onto the picture";
    }
    EXPECT_GT(red.width(), blue.width()) << "HAPPY in a heavy face is wider than MIA";
    // This corner lies outside the caption width, so it must still show the photo's grey.
    EXPECT_TRUE(fixtures::near(picture->pixelColor(20, 20), QColor(128, 128, 128)));
}

TEST(RenderCaptions, UnusableCaptionOptionsAreBadInput) {
    QTemporaryDir dir;
    const QString photo = clitest::writePhoto(dir.filePath("a.png"), Qt::red);
    const QString movie = dir.filePath("never.mp4");
    // Styles with no --text before them, an unknown font, a colour given by name, five hex digits
    // where six are needed, and a caption of nothing but spaces.
    for (const QStringList& options :
         {QStringList{"--font", "Yellowtail", "--text", "Hi"}, QStringList{"--text-color", "#FFFFFF"},
          QStringList{"--text", "Hi", "--font", "NoSuchFont"},
          QStringList{"--text", "Hi", "--text-color", "red"},
          QStringList{"--text", "Hi", "--text-color", "#12345"}, QStringList{"--text", "  "}}) {
        const auto run = runCli(QStringList{"render", photo, "-o", movie} + options);
        EXPECT_EQ(run.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(movie));
    }
}

} // namespace
