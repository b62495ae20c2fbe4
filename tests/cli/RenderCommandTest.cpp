#include "CliRunner.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

const QColor first(200, 40, 40);
const QColor second(40, 60, 200);

// The movie's picture at a time.
QImage frameAt(const QString& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    generator.requestedTimeToleranceBefore = generator.requestedTimeToleranceAfter = MediaTime::zero();
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    EXPECT_TRUE(picture) << picture.error().toStdString();
    return picture ? *picture : QImage();
}

class RenderCommand : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    const QString photoA = clitest::writePhoto(dir.filePath("a.jpg"), first);
    const QString photoB = clitest::writePhoto(dir.filePath("b.png"), second, {36, 48});
    const QString movie = dir.filePath("movie.mp4");
};

// Two photos hold 2 s each around a 1 s transition: 5 s at 30 fps, 1080 pixels square, with the song.
TEST_F(RenderCommand, MakesTheSlideshowAndDescribesItAsJson) {
    const auto run = runCli({"render", photoA, photoB, "--transition", "circle OPEN", "-o", movie, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["output"].toString(), movie);
    EXPECT_EQ(json["photos"].toInt(), 2);
    EXPECT_DOUBLE_EQ(json["seconds"].toDouble(), 5.0);
    EXPECT_EQ(json["width"].toInt(), 1080);
    EXPECT_EQ(json["height"].toInt(), 1080);

    const Url url = Url::fileURLWithPath(movie);
    EXPECT_EQ(fixtures::streamDuration(url, true), MediaTime(5, 1));
    EXPECT_EQ(fixtures::countVideoFrames(url), 150);
    EXPECT_NEAR(fixtures::streamDuration(url, false).seconds(), 5.0, 0.03);
    const QImage start = frameAt(movie, 1.0), middle = frameAt(movie, 2.5), end = frameAt(movie, 4.0);
    EXPECT_EQ(start.size(), QSize(1080, 1080));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(start, 540, 540), first));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(end, 540, 540), second));
    // Half-way through "Circle Open" the new photo fills the centre and the old one the corners.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(middle, 540, 540), second));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(middle, 20, 20), first));
}

// Index 0 is "None", a hard cut at the middle of the transition; without a song the movie is silent.
TEST_F(RenderCommand, TakesATransitionByIndex) {
    const auto run = runCli({"render", photoA, photoB, "--transition", "0", "--song", "none", "-o", movie});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, movie.toUtf8() + "\n");
    EXPECT_FALSE(fixtures::streamDuration(Url::fileURLWithPath(movie), false).isValid());
    // Transition frames 0-14 (from 2.0 s) still show the first photo, 15-29 the second.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(frameAt(movie, 2.0 + 14 / 30.0), 20, 20), first));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(frameAt(movie, 2.0 + 15 / 30.0), 20, 20), second));
}

// Ctrl+C while the movie is being written cancels the job: exit code 1 and nothing left behind.
TEST_F(RenderCommand, InterruptCancelsAndLeavesNoFile) {
    QStringList arguments{"render"};
    for (int i = 0; i < 15; ++i)
        arguments << (i % 2 ? photoB : photoA);
    arguments << "--song"
              << "none"
              << "-o" << movie;
    const QStringList before = clitest::folderListing(dir.path());

    QProcess process;
    // Ctrl+C reaches the command even when this test runs where interrupts are ignored.
    process.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
    process.start(WISHREEL_CLI, arguments);
    QByteArray err;
    // The bar's first draw shows that the render job runs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            err += process.readAllStandardError();
            return err.contains('%') || process.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(process.state(), QProcess::Running) << err.toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    err += process.readAllStandardError();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith("was cancelled\n")) << err.toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_EQ(clitest::folderListing(dir.path()), before);
}

} // namespace
