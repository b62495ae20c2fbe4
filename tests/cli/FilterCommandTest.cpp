/*
 * Runs the filter command and render's --filter and --glitter options, then reads frames back from
 * the movies and compares pixels with what the same bundled lookup images give in this process.
 * The expected colour is therefore computed from the source colour and not written into the tests.
 * Refused arguments must exit with 2 and leave no movie behind.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/LookupFilter.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// Decodes the frame at the given time. A failure is recorded and gives a null image, whose pixels
// read as invalid colours, so the comparison fails and the test does not crash.
QImage frameAt(const QString& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    EXPECT_TRUE(picture) << picture.error().toStdString();
    return picture ? *picture : QImage();
}

QColor colourAt(const QString& movie, double seconds, QPoint where) {
    return frameAt(movie, seconds).pixelColor(where);
}

// What the bundle's lookup image `name` makes of a colour.
QColor through(const QString& name, QColor colour) {
    const Result<LookupFilter> look = LookupFilter::fromFile(Bundle::urlForResource(name, "png").path());
    EXPECT_TRUE(look) << look.error().toStdString();
    // The filter takes images, so the colour goes through it as a picture of one pixel.
    QImage one(1, 1, QImage::Format_RGBA8888);
    one.setPixelColor(0, 0, colour);
    return look ? look->filteredImage(one).pixelColor(0, 0) : QColor();
}

// Members are initialised in order, so `dir` must stay above `movie`, whose path is built from it.
// The folder and what is in it go away after each test.
class FilterCommand : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    const QString source = fixtures::sharedFixture("colour.mp4").path(); // 64 × 48, 3 s
    const QString movie = dir.filePath("filtered.mp4");
};

// Look N is the lookup image "BD<N+1>", as in the editor's strip.
TEST_F(FilterCommand, RecoloursThroughTheNumberedLookAndKeepsTheSize) {
    const auto run = runCli({"filter", source, "--look", "1", "-o", movie, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["output"].toString(), movie);
    EXPECT_EQ(json["width"].toInt(), 64);
    EXPECT_EQ(json["height"].toInt(), 48);
    // 3 s at 30 frames a second: filtering must neither drop nor repeat a frame.
    EXPECT_EQ(fixtures::countVideoFrames(Url::fileURLWithPath(movie)), 90);
    // Two moments far apart, so a look applied only to the start of the movie would be noticed.
    for (double seconds : {0.5, 2.5}) {
        const QColor was = colourAt(source, seconds, {32, 24}), now = colourAt(movie, seconds, {32, 24});
        EXPECT_TRUE(fixtures::near(now, through("BD2", was)))
            << seconds << "s: " << now.name().toStdString() << " for " << was.name().toStdString();
    }
}

TEST_F(FilterCommand, RefusesBadLooksAndInputsWithoutWritingAnything) {
    // In order: a number below the looks, one above them, a word, no look at all, a missing file,
    // a file with sound only, and the source named as its own output.
    const QStringList cases[] = {
        {"filter", source, "--look", "0", "-o", movie},
        {"filter", source, "--look", "32", "-o", movie},
        {"filter", source, "--look", "sepia", "-o", movie},
        {"filter", source, "-o", movie},
        {"filter", dir.filePath("missing.mp4"), "--look", "3", "-o", movie},
        {"filter", fixtures::sharedFixture("tone2s.m4a").path(), "--look", "3", "-o", movie},
        {"filter", source, "--look", "3", "-o", source},
    };
    for (const QStringList& arguments : cases) {
        const auto run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(movie)) << arguments.join(' ').toStdString();
    }
}

TEST_F(FilterCommand, RenderAppliesTheLookToTheSlideshow) {
    const QColor colour(200, 90, 40);
    const QString photo = clitest::writePhoto(dir.filePath("a.png"), colour);
    const auto run = runCli({"render", photo, "--song", "none", "--filter", "31", "-o", movie});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The one photo has a single colour, so the centre of the 1080 × 1080 picture is simply the
    // look's result for it. Number 31 selects BD32.
    const QColor now = colourAt(movie, 1.0, {540, 540});
    EXPECT_TRUE(fixtures::near(now, through("BD32", colour))) << now.name().toStdString();
    // With a look that left this colour alone, the check above would pass even if no filter had
    // run.
    EXPECT_FALSE(fixtures::near(now, colour)) << "the look leaves this colour as it was; pick another";
}

// Glitter covers the movie from the top left; with a look as well, the look comes first.
TEST_F(FilterCommand, RenderLaysGlitterOverTheRecolouredSlideshow) {
    const QColor colour(30, 140, 90);
    const QString photo = clitest::writePhoto(dir.filePath("a.png"), colour);
    const QString plain = dir.filePath("plain.mp4");
    // The same look without glitter gives the reference: whatever differs between the two movies
    // at the same moment is the glitter.
    ASSERT_EQ(runCli({"render", photo, "--song", "none", "--filter", "7", "-o", plain}).exitCode, 0);
    const auto run =
        runCli({"render", photo, "--song", "none", "--filter", "7", "--glitter", "3", "-o", movie});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixtures::countVideoFrames(Url::fileURLWithPath(movie)), 60);
    const QImage under = frameAt(plain, 1.0), over = frameAt(movie, 1.0);
    ASSERT_EQ(over.size(), QSize(1080, 1080));
    // The samples lie at 20, 110, … 1010 in both directions, 12 × 12 = 144 points. At least one
    // must differ from the plain movie and at least one must match it.
    int sparkled = 0;
    for (int y = 20; y < 1080; y += 90)
        for (int x = 20; x < 1080; x += 90)
            sparkled += !fixtures::near(over.pixelColor(x, y), under.pixelColor(x, y));
    EXPECT_GT(sparkled, 0) << "no glitter over the movie";
    EXPECT_LT(sparkled, 144) << "the glitter hides the whole movie";

    // A number on either side of the glitters and a word are refused before anything is written.
    for (const char* bad : {"0", "17", "gold"}) {
        const auto refused = runCli({"render", photo, "--glitter", bad, "-o", dir.filePath("never.mp4")});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("never.mp4"))) << bad;
    }
}

} // namespace
