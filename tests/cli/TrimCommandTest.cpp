/*
 * Runs the trim command on a shared movie and checks the clip's length, size and frame count,
 * whole and squared. Then it goes through unusable arguments and expects exit code 2, a one-line
 * reason and no output file.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

TEST(TrimCommand, CutsThePartAsAMovieOrASquareClip) {
    const struct {
        QStringList options;
        // The source is 64 × 48, so the square clip takes the shorter side, 48.
        int width, height;
    } cases[] = {{{}, 64, 48}, {{"--square"}, 48, 48}};
    const QString movie = fixtures::sharedFixture("long.mp4").path();
    for (const auto& c : cases) {
        // A fresh folder for each case, because trim refuses an output that already exists.
        QTemporaryDir dir;
        const QString output = dir.filePath("clip.mp4");
        const auto run = runCli(
            QStringList{"trim", movie, "--from", "2.5", "--to", "7.5", "-o", output, "--json"} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(json["output"].toString(), output);
        EXPECT_NEAR(json["seconds"].toDouble(), 5.0, 0.03);
        EXPECT_EQ(json["width"].toInt(), c.width);
        EXPECT_EQ(json["height"].toInt(), c.height);
        // 5 s at 30 fps are exactly 150 frames; only the length in seconds above has a tolerance,
        // of about one frame.
        EXPECT_EQ(fixtures::countVideoFrames(Url::fileURLWithPath(output)), 150);
    }
}

TEST(TrimCommand, UnusableArgumentsSayWhyAndWriteNothing) {
    QTemporaryDir dir;
    const QString movie = fixtures::sharedFixture("long.mp4").path();
    const QString output = dir.filePath("clip.mp4");
    const QString existing = dir.filePath("existing.mp4");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. Its
    // presence alone must make the last case fail.
    QFile(existing).open(QIODevice::WriteOnly);
    const struct {
        QStringList arguments;
        // A fragment the error must contain, so the rest of the wording can change freely.
        const char* reason;
    } cases[] = {
        {{"trim", movie, "--from", "1", "-o", output}, "--from and --to"},
        {{"trim", movie, "--from", "5", "--to", "5", "-o", output}, "--to must come after --from"},
        {{"trim", movie, "--from", "12", "--to", "15", "-o", output}, "past the end"},
        {{"trim", movie, "--from", "x", "--to", "2", "-o", output}, "--from"},
        {{"trim", fixtures::sharedFixture("tone2s.m4a").path(), "--from", "0", "--to", "1", "-o", output},
         "has no pictures"},
        {{"trim", dir.filePath("missing.mp4"), "--from", "0", "--to", "1", "-o", output}, "missing.mp4"},
        {{"trim", movie, "--from", "0", "--to", "1", "-o", existing}, "already exists"},
    };
    for (const auto& c : cases) {
        const auto run = runCli(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
        EXPECT_FALSE(QFile::exists(output));
    }
}

} // namespace
