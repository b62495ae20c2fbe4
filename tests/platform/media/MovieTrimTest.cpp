/*
 * Trims generated and shared movies and inspects the clips that come out. A MovieTrim is filled
 * with source, range, a flag for a square picture and destination; run() turns it into a job and
 * waits for its end, and frameAt() then reads pictures back, whose colours tell which source frame
 * or region they came from. The last two tests check that a refused or cancelled trim leaves
 * nothing behind.
 */
#include "platform/media/MovieTrim.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::near;
using fixtures::pixel;
using fixtures::sharedFixture;

class MovieTrimTest : public ::testing::Test {
  protected:
    Url output(const QString& name) const { return Url::fileURLWithPath(dir.filePath(name)); }
    static MediaTime seconds(double s) { return MediaTime::fromSeconds(s, 1000); }
    // Besides returning the status, this checks on each run that the error text is empty exactly
    // when the job completed, so the tests for refused inputs also prove that a reason is given.
    static MediaJob::Status run(const MovieTrim& trim) {
        auto job = trim.job("Trimming");
        job->start();
        const MediaJob::Status status = job->waitForFinished();
        EXPECT_EQ(job->error().isEmpty(), status == MediaJob::Status::Completed)
            << job->error().toStdString();
        return status;
    }
    // A failed read is recorded as a test failure and gives a null image; gtest's ASSERT macros
    // cannot be used here because the function returns a value.
    static QImage frameAt(const Url& movie, double time) {
        AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
        const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(time, 600));
        EXPECT_TRUE(picture) << picture.error().toStdString();
        return picture ? *picture : QImage();
    }
    QTemporaryDir dir;
};

TEST_F(MovieTrimTest, CutsTheRangeToTheFrame) {
    const Url clip = output("cut.mp4");
    const MovieTrim trim{sharedFixture("long.mp4"), {seconds(2.5), seconds(5.0)}, false, clip};
    ASSERT_EQ(run(trim), MediaJob::Status::Completed);

    EXPECT_EQ(fixtures::countVideoFrames(clip), 150);
    EXPECT_EQ(fixtures::streamDuration(clip, true), MediaTime(5, 1));
    EXPECT_NEAR(fixtures::streamDuration(clip, false).seconds(), 5.0, 0.03);
    // The clip's first picture is the source's frame at 2.5 s (frame 75), its 31st frame 105.
    EXPECT_TRUE(near(pixel(frameAt(clip, 0), 8, 8), fixtures::colourOfFrame(75)));
    // Neighbouring frames must be told apart by near(), or the match with frame 75 would also
    // accept a cut that is one frame early.
    EXPECT_FALSE(near(pixel(frameAt(clip, 0), 8, 8), fixtures::colourOfFrame(74)));
    EXPECT_TRUE(near(pixel(frameAt(clip, 1.0), 8, 8), fixtures::colourOfFrame(105)));
    fixtures::expectWebReady(clip, /*withSound=*/true);
}

TEST_F(MovieTrimTest, LandscapeSquareIsTheCentredShorterSide) {
    // Red and blue bands outside the centred 1080 square; its top-left corner white.
    fixtures::MovieSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.frames = 3;
    spec.tone = false;
    spec.picture = [](int) {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&image);
        // The centred square starts at (1920 - 1080) / 2 = 420 and ends before 1500, exactly where
        // the side bands meet it.
        painter.fillRect(0, 0, 420, 1080, Qt::red);
        painter.fillRect(420, 0, 1080, 1080, Qt::green);
        painter.fillRect(1500, 0, 420, 1080, Qt::blue);
        painter.fillRect(420, 0, 200, 200, Qt::white);
        return image;
    };
    const Url source = fixtures::makeMovie(dir.filePath("wide.mp4"), spec);
    const Url clip = output("square.mp4");
    ASSERT_EQ(run(MovieTrim{source, {}, true, clip}), MediaJob::Status::Completed);

    const QImage square = frameAt(clip, 0);
    ASSERT_EQ(square.size(), QSize(1080, 1080));
    // Clip column x is source column 420 + x: 60 lands in the white corner at 480 and 6 on green
    // at 426. Column 1073 is source 1493, six short of the last green one, so a crop only slightly
    // off centre would pick up red on the left or blue on the right.
    EXPECT_TRUE(near(pixel(square, 60, 60), Qt::white));
    EXPECT_TRUE(near(pixel(square, 1020, 60), Qt::green));
    EXPECT_TRUE(near(pixel(square, 6, 540), Qt::green));
    EXPECT_TRUE(near(pixel(square, 1073, 540), Qt::green));
}

TEST_F(MovieTrimTest, LargeSquaresAreScaledTo1080) {
    fixtures::MovieSpec spec;
    spec.width = 1440;
    spec.height = 2160;
    spec.frames = 2;
    spec.tone = false;
    const Url source = fixtures::makeMovie(dir.filePath("tall.mp4"), spec);
    const Url clip = output("square.mp4");
    ASSERT_EQ(run(MovieTrim{source, {}, true, clip}), MediaJob::Status::Completed);
    // The shorter side is 1440, above the limit, so the square is reduced; the 48 pixel square in
    // the next test keeps its size.
    EXPECT_EQ(frameAt(clip, 0).size(), QSize(1080, 1080));
}

TEST_F(MovieTrimTest, TurnedMovieBecomesAnUprightSquare) {
    // Shown upright, the movie's top-left quarter is green, the rest of its top half
    // red and its bottom half blue; the square is the middle 48 rows of that.
    const Url clip = output("square.mp4");
    ASSERT_EQ(run(MovieTrim{sharedFixture("rotated.mp4"), {}, true, clip}), MediaJob::Status::Completed);

    const auto track = UrlAsset::assetWithURL(clip)->tracksWithMediaType(MediaType::Video).front();
    // The turn has to be in the pixels themselves; a transform left on the track would make
    // players turn the picture again.
    EXPECT_TRUE(track->preferredTransform().isIdentity());
    const QImage square = frameAt(clip, 0.5);
    ASSERT_EQ(square.size(), QSize(48, 48));
    // Upright the picture is 48 × 64, so the square holds its rows 8 to 55 and the colours change
    // at row 32 - 8 = 24 and at column 24. The four samples lie 16 pixels from those borders.
    EXPECT_TRUE(near(pixel(square, 8, 8), Qt::green, 30));
    EXPECT_TRUE(near(pixel(square, 40, 8), Qt::red, 30));
    EXPECT_TRUE(near(pixel(square, 8, 40), Qt::blue, 30));
    EXPECT_TRUE(near(pixel(square, 40, 40), Qt::blue, 30));
}

TEST_F(MovieTrimTest, RefusedInputsLeaveNoFile) {
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    text.close();
    const struct {
        const char* name;
        Url source;
        MediaTimeRange range;
    } cases[] = {
        {"not a movie", Url::fileURLWithPath(text.fileName()), {}},
        {"missing file", output("missing.mp4"), {}},
        {"sound only", sharedFixture("tone2s.m4a"), {}},
        {"empty range", sharedFixture("colour.mp4"), {seconds(1), seconds(0)}},
        {"range past the end", sharedFixture("colour.mp4"), {seconds(4), seconds(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Url clip = output("clip.mp4");
        EXPECT_EQ(run(MovieTrim{c.source, c.range, true, clip}), MediaJob::Status::Failed);
        EXPECT_FALSE(QFile::exists(clip.path()));
    }
    // Counting the files also catches leftovers under another name, such as a partly written
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // only the text file
}

TEST_F(MovieTrimTest, CancelledTrimLeavesNoFile) {
    const Url clip = output("clip.mp4");
    // The MovieTrim is a temporary that is gone after this statement, so the job has to hold all
    // it needs by itself.
    auto job = MovieTrim{sharedFixture("long.mp4"), {}, false, clip}.job("Trimming");
    job->start();
    // The expected status depends on the job still running at this point, which the long source
    // makes likely.
    job->cancel();
    EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(clip.path()));
}

} // namespace
