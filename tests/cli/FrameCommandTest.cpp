/*
 * Takes single frames out of fixture movies with the frame command and checks the size and a few
 * pixels of the picture, as stored and turned upright.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

TEST(FrameCommand, WritesThePictureShownAtTheTime) {
    QTemporaryDir dir;
    const QString output = dir.filePath("frame.png");
    const auto run = runCli(
        {"frame", fixtures::sharedFixture("colour.mp4").path(), "--at", "1.5", "-o", output, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(output);
    EXPECT_EQ(picture.size(), QSize(64, 48));
    // 1.5 s × 30 frames a second is frame 45, whose colour the fixtures can tell.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 32, 24), fixtures::colourOfFrame(45)));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["output"].toString(), output);
    EXPECT_DOUBLE_EQ(json["time"].toDouble(), 1.5);
    EXPECT_EQ(json["width"].toInt(), 64);
    EXPECT_EQ(json["height"].toInt(), 48);
}

TEST(FrameCommand, UprightTurnsThePictureAsItIsShown) {
    QTemporaryDir dir;
    const QString output = dir.filePath("frame.png");
    const auto run =
        runCli({"frame", fixtures::sharedFixture("rotated.mp4").path(), "--upright", "-o", output});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(output);
    // The movie stores 64 × 48, and a quarter turn swaps the sides. The three samples lie near the
    // top left, the top right and the bottom, so a turn the other way or a mirrored picture would
    // fail.
    ASSERT_EQ(picture.size(), QSize(48, 64));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 6, 6), Qt::green));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 40, 6), Qt::red));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 24, 56), Qt::blue));
}

} // namespace
