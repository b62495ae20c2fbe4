/*
 * Runs the command line tool's probe command as a separate process and checks what a calling
 * script would see: JSON on standard output with exit code 0, or exit code 2 with a single line on
 * standard error. The helper waits for the process to end and collects both streams, which the
 * tests then parse or compare.
 */
#include "MediaFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProbeResult {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

ProbeResult probe(const QString& file) {
    QProcess process;
    // The arguments go as a list without a shell, so spaces in a temporary path need no quoting.
    process.start(WISHREEL_CLI, {"probe", file});
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(ProbeCommand, DescribesTheTracksAsJson) {
    const ProbeResult run = probe(fixtures::sharedFixture("rotated.mp4").path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_DOUBLE_EQ(json["duration"].toDouble(), 1.0);
    const QJsonArray tracks = json["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 2);
    const QJsonObject video = tracks[0].toObject();
    EXPECT_EQ(video["type"].toString(), "video");
    EXPECT_EQ(video["width"].toInt(), 64);
    EXPECT_EQ(video["height"].toInt(), 48);
    EXPECT_DOUBLE_EQ(video["frameRate"].toDouble(), 30.0);
    // Width and height above are those of the stored picture. This matrix maps a stored point (x,
    // y) to (48 - y, x), a quarter turn that shows the 64 × 48 picture as 48 × 64.
    EXPECT_EQ(video["preferredTransform"].toArray(), (QJsonArray{0, 1, -1, 0, 48, 0}));
    EXPECT_EQ(tracks[1].toObject()["type"].toString(), "audio");
}

TEST(ProbeCommand, BadFilesExitWithTwoAndOneLineReason) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie\n");
    text.close();
    for (const QString& file : {text.fileName(), dir.filePath("missing.mov")}) {
        const ProbeResult run = probe(file);
        EXPECT_EQ(run.exitCode, 2) << file.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("wishreel-cli: "));
        // Exactly one line break means the reason is neither cut off without its end of line nor
        // followed by further log output.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

} // namespace
