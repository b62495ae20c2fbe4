#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// The 10 s fixture with a tone of its own gets a 2 s song, repeated to its end.
TEST(MusicCommand, LaysTheSongUnderTheWholeMovie) {
    QTemporaryDir dir;
    const Url movie = fixtures::sharedFixture("long.mp4");
    const Url song = fixtures::makeTone(dir.filePath("sweep.m4a"), 2, 1500);
    const QString output = dir.filePath("with song.mp4");
    const auto run = runCli({"music", movie.path(), "--song", song.path(), "-o", output, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["output"].toString(), output);
    EXPECT_NEAR(json["seconds"].toDouble(), 10.0, 0.01);
    const Url merged = Url::fileURLWithPath(output);
    EXPECT_EQ(fixtures::countVideoFrames(merged), fixtures::countVideoFrames(movie));
    EXPECT_EQ(fixtures::streamDuration(merged, false), fixtures::streamDuration(movie, true));
    fixtures::expectWebReady(merged, true);
    // Every repeat starts the sweep again: the sound at 4 s is the sound at 0 s, the tone at 1 s is not.
    const std::vector<float> sound = fixtures::decodeAudio(merged);
    ASSERT_GE(sound.size(), size_t(10 * 48000));
    auto correlation = [&](size_t a, size_t b) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t k = 0; k < 24000; ++k) {
            ab += double(sound[a + k]) * sound[b + k];
            aa += double(sound[a + k]) * sound[a + k];
            bb += double(sound[b + k]) * sound[b + k];
        }
        return ab / std::sqrt(aa * bb);
    };
    EXPECT_GT(correlation(0, 4 * 48000), 0.9);
    EXPECT_LT(correlation(0, 48000), 0.5);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"sweep.m4a", "with song.mp4"}))
        << "nothing else is written beside the movie";
}

} // namespace
