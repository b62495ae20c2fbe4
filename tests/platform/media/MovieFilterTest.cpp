/*
 * Runs MovieFilter jobs that recolour a movie with a red-blue swap, then compares the output with
 * its source. Stored size, frame count, length, sound and orientation must survive while the
 * colours change. The fixture's run() starts a job, blocks until it ends and keeps it in `job`, so
 * a test can still read its error. Jobs that are cancelled or given unusable input must add no
 * file to the test's folder.
 */
#include "platform/media/MovieFilter.h"

#include "MediaFixtures.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A look that swaps red and blue.
LookupFilter swapLook() {
    QImage image(LookupFilter::imageSide, LookupFilter::imageSide, QImage::Format_RGB32);
    // Spreads the 64 table steps over 0 to 255: index 0 gives 0, 32 gives 130 and 63 gives 255.
    auto level = [](int index) { return int(std::lround(index * 255.0 / 63.0)); };
    // Blue picks one of 8 × 8 tiles, while red runs across and green down inside it: b = 10 is
    // column 2, row 1, so its tile starts at (128, 64). Writing the blue level as red and the red
    // level as blue makes the swap; a neutral table would store r, g, b in order.
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r)
                image.setPixelColor((b % 8) * 64 + r, (b / 8) * 64 + g, QColor(level(b), level(g), level(r)));
    return LookupFilter::fromImage(image).value();
}

class MovieFilterTest : public ::testing::Test {
  protected:
    Url output() const { return Url::fileURLWithPath(dir.filePath("filtered.mp4")); }
    QStringList filesInFolder() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Each call replaces the previous job, so `job->error()` always belongs to the latest run.
    MediaJob::Status run(const Url& source, MediaJob** started = nullptr) {
        job = MovieFilter::makeJob(source, swapLook(), output());
        job->start();
        if (started) *started = job.get();
        return job->waitForFinished();
    }
    QTemporaryDir dir;
    // Declared after `dir` so that it is destroyed first, while the output folder still exists.
    std::unique_ptr<MediaJob> job;
};

TEST_F(MovieFilterTest, RecoloursEveryFrameAndKeepsSizeLengthAndSound) {
    const Url source = fixtures::sharedFixture("colour.mp4"); // 64 × 48, 3 s, a tone
    ASSERT_EQ(run(source), MediaJob::Status::Completed) << job->error().toStdString();

    const auto in = UrlAsset::assetWithURL(source), out = UrlAsset::assetWithURL(output());
    ASSERT_TRUE(out->error().isEmpty()) << out->error().toStdString();
    EXPECT_EQ(out->tracksWithMediaType(MediaType::Video).front()->naturalSize(), QSizeF(64, 48));
    EXPECT_EQ(fixtures::countVideoFrames(output()), fixtures::countVideoFrames(source));
    EXPECT_EQ(fixtures::streamDuration(output(), true), fixtures::streamDuration(source, true));

    AssetImageGenerator before(in), after(out);
    // First, middle and last of the movie's 90 frames.
    for (const MediaTime& time : {MediaTime(0, 30), MediaTime(45, 30), MediaTime(89, 30)}) {
        const QImage original = before.copyImageAtTime(time).value();
        const QImage recoloured = after.copyImageAtTime(time).value();
        const QColor was = original.pixelColor(32, 24), now = recoloured.pixelColor(32, 24);
        // The expected colour comes from the decoded source frame, not from the colour it was made
        // with; near()'s tolerance leaves room for the loss of encoding again.
        EXPECT_TRUE(fixtures::near(now, QColor(was.blue(), was.green(), was.red())))
            << time.seconds() << "s: " << was.name().toStdString() << " became " << now.name().toStdString();
    }

    // The sound is copied as stored: it decodes to the very same samples.
    const std::vector<float> soundIn = fixtures::decodeAudio(source),
                             soundOut = fixtures::decodeAudio(output());
    // Without this, two empty decodes would compare equal and pass.
    EXPECT_FALSE(soundIn.empty());
    EXPECT_TRUE(soundOut == soundIn) << soundOut.size() << " samples for " << soundIn.size();
    EXPECT_EQ(fixtures::soundFormat(output()).codec, "aac");
}

TEST_F(MovieFilterTest, KeepsTheOrientationOfATurnedMovie) {
    ASSERT_EQ(run(fixtures::sharedFixture("rotated.mp4")), MediaJob::Status::Completed)
        << job->error().toStdString();
    const auto track = UrlAsset::assetWithURL(output())->tracksWithMediaType(MediaType::Video).front();
    // This is the stored size, not the upright 48 × 64: the pictures stay unturned and the quarter
    // turn must survive in the transform.
    EXPECT_EQ(track->naturalSize(), QSizeF(64, 48));
    EXPECT_TRUE(track->preferredTransform() == fixtures::quarterTurn());
}

TEST_F(MovieFilterTest, CancelledOrFailedJobsLeaveNoFile) {
    // The 10 s movie gives cancel() time to arrive before the job can complete.
    job = MovieFilter::makeJob(fixtures::sharedFixture("long.mp4"), swapLook(), output());
    job->start();
    job->cancel();
    EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Cancelled);
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(", ").toStdString();

    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    text.close();
    // Three kinds of bad input: a file that isn't a movie, a path that doesn't exist, and a sound
    // file without a video track.
    for (const Url& source :
         {Url::fileURLWithPath(text.fileName()), Url::fileURLWithPath(dir.filePath("gone.mp4")),
          fixtures::sharedFixture("tone2s.m4a")}) {
        EXPECT_EQ(run(source), MediaJob::Status::Failed) << source.path().toStdString();
        EXPECT_FALSE(job->error().isEmpty());
        // Only the text file made above may remain, so the input is untouched and no partial
        // output is left.
        EXPECT_EQ(filesInFolder(), QStringList{"notes.mp4"}) << source.path().toStdString();
    }
}

} // namespace
