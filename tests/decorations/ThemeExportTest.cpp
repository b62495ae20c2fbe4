/*
 * Exports a movie with an animated GIF laid over it and checks the result frame by frame. The
 * fixture builds a grey movie and an 8 × 8 theme in a temporary folder, and runThemeExport starts
 * the export, waits for its job and returns what the completion reported. Frames decoded from the
 * exported file then show whether the theme was scaled, timed, repeated and kept transparent. A
 * broken theme must still give a movie, while a source without pictures must give no session.
 */
#include "platform/media/ThemeExport.h"
#include "GifFixture.h"
#include "MediaFixtures.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::near;

const QColor photoGrey(128, 128, 128);

struct Outcome {
    Url exported;
    MediaJob::Status status = MediaJob::Status::Ready;
};

Outcome runThemeExport(const Url& movie, const Url& gifFile) {
    Outcome outcome;
    // The session is held here until the wait is over, and the completion fills in the outcome by
    // reference before this function returns it.
    auto session = startThemeExport(movie, gifFile, [&](const Url& exported, const MediaJob& job) {
        outcome = {exported, job.status()};
    });
    EXPECT_TRUE(session);
    // Without a session there is no job, so the outcome goes back with its status still Ready.
    if (!session) return outcome;
    EXPECT_TRUE(session->job());
    session->job()->waitForFinished();
    return outcome;
}

class ThemeExportTest : public ::testing::Test {
  protected:
    // A still grey "photo" movie of `width` × `height` with a tone, 2 s.
    Url photoMovie(int width, int height) {
        fixtures::MovieSpec spec;
        // These 60 frames make up the 2 s that the duration check expects.
        spec.frames = 60;
        spec.width = width;
        spec.height = height;
        spec.picture = [=](int) {
            QImage image(width, height, QImage::Format_RGBA8888);
            image.fill(photoGrey);
            return image;
        };
        // The size is part of the name, so movies of different sizes can share the folder.
        return fixtures::makeMovie(dir.filePath(QString("photo%1x%2.mp4").arg(width).arg(height)), spec);
    }
    // An 8 × 8 theme: the four corner pixels and the middle 2 × 2 are red for 0.5 s and
    // then blue for 0.5 s; every other pixel is transparent.
    Url cornerTheme() {
        std::vector<gif::Frame> frames;
        for (gif::Colour colour : {gif::Red, gif::Blue}) {
            // Each frame starts out all white with white as the transparent index, so only the
            // pixels repainted below are drawn. A delay of 50 hundredths is half a second.
            gif::Frame frame = gif::filled(0, 0, 8, 8, gif::White, 50);
            frame.transparent = gif::White;
            // Clears the red pixels before the blue frame is drawn, so nothing is carried over
            // between frames.
            frame.disposal = gif::Disposal::Background;
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}, {3, 3}, {4, 3}, {3, 4}, {4, 4}})
                frame.pixels[size_t(y * 8 + x)] = colour;
            frames.push_back(frame);
        }
        QFile file(dir.filePath("corners.gif"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are sure to be on disk once the QFile is destroyed on return, before a caller
        // can open the URL.
        file.write(gif::file(8, 8, frames));
        return Url::fileURLWithPath(file.fileName());
    }
    // Holds the movies and themes of one test and deletes them with the fixture.
    QTemporaryDir dir;
};

TEST_F(ThemeExportTest, ThemePlaysOverTheWholePictureAndThePhotoShowsWhereItIsClear) {
    const Url movie = photoMovie(64, 64);
    const Outcome outcome = runThemeExport(movie, cornerTheme());
    ASSERT_EQ(outcome.status, MediaJob::Status::Completed);
    ASSERT_FALSE(outcome.exported.isEmpty());
    EXPECT_EQ(outcome.exported.pathExtension(), "mov");
    EXPECT_TRUE(outcome.exported.path().startsWith(Paths::temporaryDirectory()));
    EXPECT_EQ(fixtures::streamDuration(outcome.exported, true), MediaTime(2, 1));
    EXPECT_EQ(fixtures::soundFormat(outcome.exported).codec, "aac");

    AssetImageGenerator generator(UrlAsset::assetWithURL(outcome.exported));
    // Each theme pixel covers 8 × 8 movie pixels; sample the middle of each block.
    const std::vector<QPoint> drawn = {{3, 3}, {60, 3}, {3, 60}, {60, 60}, {30, 30}, {34, 34}};
    // Dividing by 8 gives the theme pixel: (20, 3) falls in (2, 0) and (44, 60) in (5, 7), both
    // transparent.
    const std::vector<QPoint> clear = {{20, 3}, {3, 20}, {44, 60}, {20, 44}};
    struct Moment {
        double seconds;
        QColor theme;
    };
    // Each moment is the middle of a half-second step, away from the colour changes. The theme
    // lasts 1 s, so red at 1.25 s and blue at 1.75 s show that it starts again, although the GIF
    // holds no loop count.
    for (const Moment& m :
         {Moment{0.25, Qt::red}, Moment{0.75, Qt::blue}, Moment{1.25, Qt::red}, Moment{1.75, Qt::blue}}) {
        SCOPED_TRACE(m.seconds);
        const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(m.seconds, 600));
        ASSERT_TRUE(picture) << picture.error().toStdString();
        ASSERT_EQ(picture->size(), QSize(64, 64));
        for (const QPoint p : drawn)
            EXPECT_TRUE(near(picture->pixelColor(p), m.theme, 40)) << p.x() << "," << p.y();
        for (const QPoint p : clear)
            EXPECT_TRUE(near(picture->pixelColor(p), photoGrey, 12)) << p.x() << "," << p.y();
    }
}

TEST_F(ThemeExportTest, UnreadableThemeStillExportsTheMovie) {
    QFile broken(dir.filePath("broken.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The signature is right and only what follows is not, so a check of the first bytes alone
    // would not reject the file.
    broken.write("GIF89a and nothing more");
    broken.close();
    const Outcome outcome = runThemeExport(photoMovie(32, 32), Url::fileURLWithPath(broken.fileName()));
    ASSERT_EQ(outcome.status, MediaJob::Status::Completed);
    AssetImageGenerator generator(UrlAsset::assetWithURL(outcome.exported));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime(1, 1));
    ASSERT_TRUE(picture);
    // Plain grey shows that the photo came through with nothing drawn over it.
    EXPECT_TRUE(near(picture->pixelColor(1, 1), photoGrey, 12));
}

TEST_F(ThemeExportTest, MoviesWithoutPicturesStartNoExport) {
    bool called = false;
    const auto complete = [&](const Url&, const MediaJob&) { called = true; };
    // The theme is a good one in both calls, so the refusal can only come from the movie.
    EXPECT_FALSE(startThemeExport(fixtures::sharedFixture("tone2s.m4a"), cornerTheme(), complete));
    EXPECT_FALSE(
        startThemeExport(Url::fileURLWithPath(dir.filePath("missing.mp4")), cornerTheme(), complete));
    EXPECT_FALSE(called);
}

} // namespace
