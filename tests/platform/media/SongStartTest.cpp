// Every way a song reaches a movie starts at the song's first sample: a song with clicks at known
// times, made by LAME (whose encoder delay a decoder must skip) or read back from our own M4A (whose
// priming is declared in an edit list), lands with its clicks where they were made.
#include "MediaFixtures.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioExport.h"
#include "platform/media/SongLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

const std::vector<double> clicks = {0.0, 0.5, 1.25, 2.0};

class SongStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    Url lameSong() {
        return makeClicks(dir.filePath("clicks.mp3"), "mp3", "libmp3lame", 44100, 2, 3.0, clicks);
    }
    Url exported(const Url& song) {
        const Url out = Url::fileURLWithPath(dir.filePath("song.m4a"));
        auto session = AudioExport::exportAudioToM4A(song, out);
        EXPECT_TRUE(session);
        if (!session) return {};
        EXPECT_EQ(runExport(*session), AssetExportSessionStatus::Completed) << session->error().toStdString();
        return out;
    }
    // The song as the engine lays it under a movie of 3 s.
    static std::vector<float> laid(const Url& song) {
        Result<std::unique_ptr<AudioSource>> source = SongLayout::makeSongSource(song, MediaTime(3, 1), 0);
        EXPECT_TRUE(source) << source.error().toStdString();
        if (!source) return {};
        std::vector<float> left(3 * 48000), right(left.size());
        const int got = (*source)->read(left.data(), right.data(), int(left.size()));
        left.resize(size_t(std::max(got, 0)));
        return left;
    }
    Url merged(const Url& song) {
        const Url out = Url::fileURLWithPath(dir.filePath("merged.mp4"));
        auto job = AudioExport::mergeSongIntoMovie(sharedFixture("silent.mp4"), song, out);
        job->start();
        EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Completed) << job->error().toStdString();
        return out;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SongStartTest, TheFixtureCarriesLameEncoderDelay) {
    const Url song = lameSong();
    ASSERT_FALSE(song.isEmpty());
    EXPECT_EQ(soundFormat(song).codec, "mp3");
}

TEST_F(SongStartTest, ALameSongIsLaidFromItsFirstSample) {
    EXPECT_EQ(clickLag(laid(lameSong()), clicks), 0);
}

TEST_F(SongStartTest, TheExportedM4AStartsAtTheSongsFirstSample) {
    const Url m4a = exported(lameSong());
    EXPECT_EQ(clickLag(decodeAudio(m4a), clicks), 0) << "as a player decodes it";
    EXPECT_EQ(clickLag(laid(m4a), clicks), 0) << "as the engine lays it";
}

TEST_F(SongStartTest, MergedMoviesStartWithTheSongsFirstSample) {
    const Url song = lameSong();
    EXPECT_EQ(clickLag(decodeAudio(merged(song)), clicks), 0) << "the song itself";
    EXPECT_EQ(clickLag(decodeAudio(merged(exported(song))), clicks), 0) << "its exported M4A";
}
