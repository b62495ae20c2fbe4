// render --beat: transitions on the song's bar lines; a song without a clear beat keeps the usual
// timing, says so on standard error and still succeeds.
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using clitest::runCli;
using namespace fixtures;

namespace {

class RenderBeat : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QStringList photos() {
        QStringList list;
        for (int i = 0; i < 3; ++i)
            list << clitest::writePhoto(dir.filePath(QString("%1.png").arg(i)),
                                        QColor::fromHsv(i * 100, 200, 200));
        return list;
    }
    const QString movie = dir.filePath("movie.mp4");
};

} // namespace

TEST_F(RenderBeat, AClickTrackSongCutsOnItsBars) {
    std::vector<double> beats, bars;
    const Url song = writeWav(dir.filePath("clicks.wav"), clickTrack(20, 120, 4, 0, &beats, &bars));
    const auto run = runCli(QStringList{"render"} + photos() +
                            QStringList{"--song", song.path(), "--beat", "-o", movie, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("No clear beat"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    // Three photos: 8 s usual; bars every 2 s, so the movie ends on a bar within one of 8 s.
    const double seconds = json["seconds"].toDouble();
    EXPECT_LE(std::abs(seconds - 8.0), 2.0);
    EXPECT_NEAR(std::fmod(seconds + 1e-6, 2.0), 0.0, 1.0 / 30 + 1e-5);
    EXPECT_EQ(countVideoFrames(Url::fileURLWithPath(movie)), int(std::lround(seconds * 30)));
}

TEST_F(RenderBeat, ASongWithoutAClearBeatKeepsTheUsualTiming) {
    const Url song = writeWav(dir.filePath("ambient.wav"), ambientSound(12));
    const auto run = runCli(QStringList{"render"} + photos() +
                            QStringList{"--song", song.path(), "--beat", "-o", movie, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("No clear beat in the song")) << run.err.toStdString();
    EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(run.out).object()["seconds"].toDouble(), 8.0);
    EXPECT_EQ(countVideoFrames(Url::fileURLWithPath(movie)), 240);
}
