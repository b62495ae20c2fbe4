/*
 * Exports seconds 2 to 5 of a 10 s fixture, once with the default preset and once as m4a, and
 * checks both the tool's JSON report and the streams of the file it wrote.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// A part of the 10 s fixture, as a movie and as sound only.
TEST(ExportCommand, ExportsThePartBetweenFromAndTo) {
    struct Case {
        const char* output;
        QStringList options;
        bool pictures;
    };
    const Case cases[] = {
        {"part.mp4", {}, true},
        {"part.m4a", {"--preset", "m4a"}, false},
    };
    const QString movie = fixtures::sharedFixture("long.mp4").path();
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString output = dir.filePath(c.output);
        const auto run = runCli(
            QStringList{"export", movie, "--from", "2", "--to", "5", "-o", output, "--json"} + c.options);
        ASSERT_EQ(run.exitCode, 0) << c.output << ": " << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(json["output"].toString(), output);
        // 5 − 2 = 3 s; the allowance of 0.03 s is just under one frame at 30 frames a second.
        EXPECT_NEAR(json["seconds"].toDouble(), 3.0, 0.03) << c.output;
        const Url url = Url::fileURLWithPath(output);
        EXPECT_NEAR(fixtures::streamDuration(url, false).seconds(), 3.0, 0.03) << c.output;
        // 90 frames are 3 s × 30. For sound only, the invalid duration shows that no picture
        // stream was written.
        if (c.pictures)
            EXPECT_EQ(fixtures::countVideoFrames(url), 90);
        else
            EXPECT_FALSE(fixtures::streamDuration(url, true).isValid());
    }
}

} // namespace
