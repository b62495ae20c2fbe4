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
    ASSERT_EQ(tracks.size(), 2);
    const QJsonObject video = tracks[0].toObject();
    EXPECT_EQ(video["type"].toString(), "video");
    EXPECT_EQ(video["width"].toInt(), 64);
    EXPECT_EQ(video["height"].toInt(), 48);
    EXPECT_DOUBLE_EQ(video["frameRate"].toDouble(), 30.0);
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
        const auto run = runCli({"probe", file});
        EXPECT_EQ(run.exitCode, 2) << file.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("wishreel-cli: "));
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

} // namespace
