/*
 * Checks that render and export keep to --max-size, and that sizes which cannot be read or met are
 * refused without leaving an output. The photos are random grain, which compresses badly, so it is
 * the limit that decides how large the movie gets. The rendered movie then serves as the input of
 * the export.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// A photo of coloured grain: its movie stays megabytes at the usual quality.
QString grainPhoto(const QString& path, quint32 seed) {
    QImage photo(400, 400, QImage::Format_RGB32);
    // The seed fixes the grain, so each run of the test encodes the same pictures. The or below
    // sets the top byte to 0xff, as Qt expects it for RGB32.
    QRandomGenerator grain(seed);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, grain.generate() | 0xff000000u);
    photo.save(path, "JPG", 95);
    return path;
}

// render and export --max-size: the movie written fits the size, using most of it.
TEST(MaxSize, RenderAndExportFitTheSize) {
    QTemporaryDir dir;
    const QStringList photos = {grainPhoto(dir.filePath("a.jpg"), 1), grainPhoto(dir.filePath("b.jpg"), 2)};
    const QString rendered = dir.filePath("greeting.mp4");
    const auto render = runCli(QStringList{"render"} + photos +
                               QStringList{"--song", "none", "--max-size", "0.6", "-o", rendered, "--json"});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    // The size is in decimal megabytes: 0.6 is 600,000 bytes. The movie may stay below it by 3 %
    // at most, 600,000 × 0.97 = 582,000.
    EXPECT_LE(QFileInfo(rendered).size(), 600'000);
    EXPECT_GE(QFileInfo(rendered).size(), 582'000);
    const QJsonObject json = QJsonDocument::fromJson(render.out).object();
    EXPECT_LT(json["width"].toInt(), 1080) << "too few bits for 1080 × 1080: scaled down";
    EXPECT_EQ(json["width"].toInt(), json["height"].toInt());
    EXPECT_TRUE(
        QFileInfo(dir.path()).dir().entryList({".*.fitting.mp4"}, QDir::Hidden | QDir::Files).isEmpty());

    const QString exported = dir.filePath("smaller.mp4");
    const auto run = runCli({"export", rendered, "--max-size", "0.4", "-o", exported});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The same 3 % band: 400,000 × 0.97 = 388,000. The input is at least 582,000 bytes, so the
    // export really has to shrink it.
    EXPECT_LE(QFileInfo(exported).size(), 400'000);
    EXPECT_GE(QFileInfo(exported).size(), 388'000);
}

TEST(MaxSize, SizesThatCannotBeMetAreRefused) {
    QTemporaryDir dir;
    const QString photo = grainPhoto(dir.filePath("a.jpg"), 3);
    struct Case {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{"render", photo, "--max-size", "abc"}, 2},
        {{"render", photo, "--max-size", "0"}, 2},
        {{"render", photo, "--max-size", "-3"}, 2},
        {{"render", photo, "--max-size", "0.01"}, 1}, // two seconds of sound alone are larger
    };
    // A size that is no positive number is a bad argument and exits with 2. 0.01 is a proper size
    // of 10,000 bytes that cannot be reached, which exits with 1.
    for (const Case& c : cases) {
        // The cases share one output path; as none of them may leave a file, no run meets the
        // output of the one before.
        const QString output = dir.filePath("out.mp4");
        const auto run = runCli(c.arguments + QStringList{"-o", output});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(output)) << "nothing half-done is left";
    }
    const auto sound =
        runCli({"export", photo, "--preset", "m4a", "--max-size", "1", "-o", dir.filePath("s.m4a")});
    EXPECT_EQ(sound.exitCode, 2);
}

} // namespace
