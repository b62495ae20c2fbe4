/*
 * Writes small movies with a MovieFileWriter, from options through an optional song, one appended
 * picture and its repeats to finish(), and checks what ends up on disk. Results are read back
 * mainly with the fixtures' FFmpeg readers, so the writer isn't judged by the engine alone. Each
 * test gets its own temporary folder, and listing that folder shows whether a cancelled, failed or
 * replaced write left anything behind.
 */
#include "platform/media/MovieFileWriter.h"
#include "MediaFixtures.h"
#include "platform/media/Asset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MovieFileWriterTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Everything in the folder, hidden temporary files included.
    QStringList filesInFolder() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The 32 × 32 size must match the picture from solid(): appendFrame is handed only a pointer
    // and a row stride, so the picture's height is never passed along.
    MovieFileWriter::Options options(const QString& name) const {
        MovieFileWriter::Options o;
        o.url = Url::fileURLWithPath(path(name));
        o.width = 32;
        o.height = 32;
        return o;
    }
    static QImage solid(QColor colour) {
        QImage image(32, 32, QImage::Format_RGBA8888);
        image.fill(colour);
        return image;
    }
    // Google Test builds a new fixture object for each test, so every test starts with an empty
    // folder, which is deleted with the fixture.
    QTemporaryDir dir;
};

TEST_F(MovieFileWriterTest, FrameCountIsRoundedDurationAndSoundIsCutToTheSample) {
    const Url song = fixtures::makeTone(path("song.m4a"), 0.7);
    for (double seconds : {1.0, 1.01, 2.55}) {
        // A length between two frames goes to the nearest one: 1.01 s × 30 = 30.3, so 30 frames.
        const int frames = int(std::lround(30 * seconds));
        MovieFileWriter writer(options("movie.mp4"));
        ASSERT_TRUE(writer.setSong(song, MediaTime(frames, 30), 0.5));
        const QImage picture = solid(Qt::red);
        ASSERT_TRUE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
        // The appended picture already counts as one frame, hence one repeat fewer than the total.
        ASSERT_TRUE(writer.repeatLastFrame(frames - 1));
        ASSERT_TRUE(writer.finish()) << writer.error().toStdString();
        EXPECT_EQ(writer.duration(), MediaTime(frames, 30));

        const Url movie = Url::fileURLWithPath(path("movie.mp4"));
        EXPECT_EQ(fixtures::countVideoFrames(movie), frames) << seconds;
        // At 48 kHz one frame at 30 fps spans 48000 / 30 = 1600 samples, so 30 frames must decode
        // to exactly 48000.
        EXPECT_EQ(fixtures::decodeAudio(movie).size(), size_t(frames) * 1600) << seconds;
        EXPECT_EQ(fixtures::streamDuration(movie, true), MediaTime(frames, 30)) << seconds;
        EXPECT_EQ(UrlAsset::assetWithURL(movie)
                      ->tracksWithMediaType(MediaType::Video)
                      .front()
                      ->timeRange()
                      .duration,
                  MediaTime(frames, 30));
        // Removing the movie makes each length start without an existing file; replacing one has
        // its own test below.
        ASSERT_TRUE(QFile::remove(movie.path()));
    }
}

TEST_F(MovieFileWriterTest, SongIsLoopedUnderALongerMovieAndFadesOut) {
    const Url song = fixtures::makeTone(path("song.m4a"), 0.7);
    MovieFileWriter writer(options("movie.mp4"));
    ASSERT_TRUE(writer.setSong(song, MediaTime(2, 1), 0.5));
    const QImage picture = solid(Qt::blue);
    ASSERT_TRUE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
    // 1 + 59 frames at 30 fps make the 2 s given to setSong.
    ASSERT_TRUE(writer.repeatLastFrame(59));
    ASSERT_TRUE(writer.finish()) << writer.error().toStdString();

    const std::vector<float> sound = fixtures::decodeAudio(Url::fileURLWithPath(path("movie.mp4")));
    ASSERT_EQ(sound.size(), 96000u);
    // Largest absolute sample from `from` up to, but not including, `to` (seconds). It has no
    // bounds check and relies on the size assertion above: 2.0 s ends at index 96000, exactly the
    // size.
    auto peak = [&](double from, double to) {
        float m = 0;
        for (size_t i = size_t(from * 48000); i < size_t(to * 48000); ++i)
            m = std::max(m, std::abs(sound[i]));
        return m;
    };
    // The 0.7 s song plays at 0, 0.7 and 1.4 s: loud in every repeat until the fade.
    EXPECT_GT(peak(0.1, 0.6), 0.4f);
    EXPECT_GT(peak(0.8, 1.3), 0.4f);
    // This window sits between the third start of the song at 1.4 s and the start of the 0.5 s
    // fade at 1.5 s.
    EXPECT_GT(peak(1.41, 1.45), 0.3f);
    EXPECT_LT(peak(1.75, 1.8), 0.3f); // halfway through the fade
    EXPECT_LT(peak(1.99, 2.0), 0.02f);
}

TEST_F(MovieFileWriterTest, ReplacesAnExistingFileAtomically) {
    auto write = [&](QColor colour) {
        MovieFileWriter writer(options("movie.mp4"));
        const QImage picture = solid(colour);
        EXPECT_TRUE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
        EXPECT_TRUE(writer.repeatLastFrame(29));
        EXPECT_TRUE(writer.finish()) << writer.error().toStdString();
    };
    write(Qt::red);
    QFile old(path("movie.mp4"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // peek() leaves the read position at the start, so the later readAll() on the same handle
    // begins at the first byte again.
    const QByteArray oldBytes =
        QFile(path("movie.mp4")).open(QIODevice::ReadOnly) ? old.peek(old.size()) : QByteArray();

    write(Qt::green);
    // A reader of the old file still has every byte of it; the name now holds the new movie.
    EXPECT_EQ(old.readAll(), oldBytes);
    QFile fresh(path("movie.mp4"));
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_NE(fresh.readAll(), oldBytes);
    // The listing includes hidden files, so a leftover temporary would fail this too.
    EXPECT_EQ(filesInFolder(), QStringList{"movie.mp4"});
}

TEST_F(MovieFileWriterTest, CancelledFailedOrAbandonedWritesLeaveNothing) {
    const QImage picture = solid(Qt::red);
    {
        // The inner scopes matter: each writer is destroyed before the folder is listed, so
        // cleanup done by its destructor counts.
        MovieFileWriter writer(options("cancelled.mp4"));
        ASSERT_TRUE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
        writer.cancel();
        EXPECT_FALSE(writer.repeatLastFrame(10));
        EXPECT_FALSE(writer.finish());
        EXPECT_FALSE(writer.error().isEmpty());
    }
    {
        // Neither finish() nor cancel() is called here; destruction alone has to discard the
        // unfinished movie.
        MovieFileWriter writer(options("abandoned.mp4"));
        ASSERT_TRUE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
    }
    {
        MovieFileWriter writer(options("nosong.mp4"));
        EXPECT_FALSE(writer.setSong(Url::fileURLWithPath(path("missing.mp3")), MediaTime(1, 1), 1.0));
        // A failed setSong spoils the writer for good: even a valid picture is refused afterwards.
        EXPECT_FALSE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
        EXPECT_FALSE(writer.error().isEmpty());
    }
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(", ").toStdString();

    MovieFileWriter::Options elsewhere = options("x.mp4");
    elsewhere.url = Url::fileURLWithPath(path("no/such/folder/x.mp4"));
    // The missing folder is reported through the first appendFrame, which returns false and sets
    // the error text.
    MovieFileWriter writer(elsewhere);
    EXPECT_FALSE(writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())));
    EXPECT_TRUE(writer.error().contains("No folder"));
}

} // namespace
