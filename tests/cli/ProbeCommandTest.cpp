/*
 * Runs probe on fixture movies and checks the JSON it prints: the duration, the tracks in order,
 * the display transform and the stream details that matter for playing on the web. Files it cannot
 * read must give exit code 2, an empty standard output and a one-line reason, so a script never
 * mistakes an error for a description.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

TEST(ProbeCommand, DescribesTheTracksAsJson) {
    const auto run = runCli({"probe", fixtures::sharedFixture("rotated.mp4").path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_DOUBLE_EQ(json["duration"].toDouble(), 1.0);
    const QJsonArray tracks = json["tracks"].toArray();
    // The lines below index both tracks, so the test stops here if the count is wrong.
    ASSERT_EQ(tracks.size(), 2);
    const QJsonObject video = tracks[0].toObject();
    EXPECT_EQ(video["type"].toString(), "video");
    EXPECT_EQ(video["width"].toInt(), 64);
    EXPECT_EQ(video["height"].toInt(), 48);
    EXPECT_DOUBLE_EQ(video["frameRate"].toDouble(), 30.0);
    // As a, b, c, d, tx, ty this takes a point (x, y) to (48 − y, x): a quarter turn, with the 48
    // moving the result back to positive coordinates. Width and height above are those before the
    // turn.
    EXPECT_EQ(video["preferredTransform"].toArray(), (QJsonArray{0, 1, -1, 0, 48, 0}));
    EXPECT_EQ(tracks[1].toObject()["type"].toString(), "audio");
}

TEST(ProbeCommand, ReportsWhatAWebPlayerNeeds) {
    QTemporaryDir dir;
    fixtures::MovieSpec indexFirst;
    indexFirst.indexAtFront = true;
    const QString streamable = fixtures::makeMovie(dir.filePath("streamable.mp4"), indexFirst).path();
    const QString indexLast = fixtures::sharedFixture("colour.mp4").path();
    for (const QString& file : {streamable, indexLast}) {
        SCOPED_TRACE(file.toStdString());
        const auto run = runCli({"probe", file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        // Only the movie made here has its index at the front; the shared one has it last. The
        // checks that follow are the same for both.
        EXPECT_EQ(json["indexAtFront"].toBool(), file == streamable);
        const QJsonArray tracks = json["tracks"].toArray();
        ASSERT_EQ(tracks.size(), 2);
        const QJsonObject video = tracks[0].toObject(), sound = tracks[1].toObject();
        EXPECT_EQ(video["codec"].toString(), "h264");
        EXPECT_EQ(video["profile"].toString(), "High");
        // Qt reads a missing JSON number as 0, so the lower bound catches a level that was not
        // reported.
        EXPECT_GT(video["level"].toDouble(), 0);
        EXPECT_LE(video["level"].toDouble(), 4.2);
        EXPECT_EQ(video["pixelFormat"].toString(), "yuv420p");
        EXPECT_EQ(video["colorPrimaries"].toString(), "bt709");
        EXPECT_EQ(video["colorTransfer"].toString(), "bt709");
        EXPECT_EQ(video["colorMatrix"].toString(), "bt709");
        EXPECT_EQ(video["colorRange"].toString(), "tv");
        EXPECT_EQ(sound["codec"].toString(), "aac");
        EXPECT_EQ(sound["profile"].toString(), "LC");
        EXPECT_EQ(sound["sampleRate"].toInt(), 48000);
        EXPECT_EQ(sound["channels"].toInt(), 2);
    }
}

TEST(ProbeCommand, BadFilesExitWithTwoAndOneLineReason) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie\n");
    text.close();
    // One file exists but holds plain text under a movie's name, the other does not exist. Both
    // must be answered in the same way.
    for (const QString& file : {text.fileName(), dir.filePath("missing.mov")}) {
        const auto run = runCli({"probe", file});
        EXPECT_EQ(run.exitCode, 2) << file.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("wishreel-cli: "));
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

} // namespace
