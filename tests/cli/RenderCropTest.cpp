// render --crop faces|centre and --motion: a tall photo whose face is at its top keeps the face in the
// square by default, and shows its centre with --crop centre; the choice goes into the project.
#include "CliRunner.h"
#include "FacePhotos.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// Reads the picture at 1.0 s, not at the very start, and asks for that time with no tolerance
// either way. A failed read is reported and gives a null image; a good one becomes RGB32.
QImage firstFrame(const QString& movie) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    generator.requestedTimeToleranceBefore = generator.requestedTimeToleranceAfter = MediaTime::zero();
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(1.0, 600));
    EXPECT_TRUE(picture) << picture.error().toStdString();
    return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

// How far apart two pictures of the same size are: the mean difference of their grey levels.
double difference(const QImage& a, const QImage& b) {
    // Both pictures shrink to 108 × 108 grey samples, so one pair of loops can index them alike.
    // The result runs from 0 for equal pictures to 255 for black against white.
    const QImage ga = a.scaled(108, 108).convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.scaled(108, 108).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 108; ++x)
            sum += std::abs(int(ga.constScanLine(y)[x]) - int(gb.constScanLine(y)[x]));
    return sum / (108 * 108);
}

class RenderCrop : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir must stay above path, and
    // photo above canvas, which is drawn from it.
    const facephotos::Photo& photo = facephotos::table().front(); // 900 × 1200, face at the top
    const QImage canvas = facephotos::draw(photo);
    QString path = dir.filePath("tall.jpg");
    // The command reads the JPEG, while canvas stays uncompressed in memory as the reference. A
    // failed save here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(canvas.save(path, "JPEG", 92)); }
};

} // namespace

TEST_F(RenderCrop, TheSquareKeepsTheFaceByDefaultAndTheCentreWhenAsked) {
    // The largest square in a 900 × 1200 photo has a side of 900. The face crop starts at row 0,
    // the centred one at (1200 - 900) / 2 = 150, and both are scaled to the movie's 1080.
    const QImage top = canvas.copy(0, 0, 900, 900).scaled(1080, 1080);
    const QImage centre = canvas.copy(0, 150, 900, 900).scaled(1080, 1080);
    const QString faces = dir.filePath("faces.mp4"), centred = dir.filePath("centre.mp4");
    const auto run = runCli({"render", path, "--song", "none", "-o", faces});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto runCentre = runCli({"render", path, "--song", "none", "--crop", "centre", "-o", centred});
    ASSERT_EQ(runCentre.exitCode, 0) << runCentre.err.toStdString();
    const QImage withFaces = firstFrame(faces), withCentre = firstFrame(centred);
    // Under 4 grey levels leaves room for JPEG, scaling and video losses. The check for more than
    // 10 against the other crop shows that the two crops differ enough for the first check to mean
    // something.
    EXPECT_LT(difference(withFaces, top), 4.0);
    EXPECT_GT(difference(withFaces, centre), 10.0);
    EXPECT_LT(difference(withCentre, centre), 4.0);
}

TEST_F(RenderCrop, TheChoiceIsWrittenIntoTheProjectAndABadOneRefused) {
    const QString project = dir.filePath("greeting.json");
    const auto saved = runCli({"render", path, "--crop", "centre", "--save-project", project});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The search is for literal text, so it also depends on the single space the project writer
    // puts after the colon.
    EXPECT_TRUE(file.readAll().contains("\"keepFaces\": false"));
    const auto bad = runCli({"render", path, "--crop", "middle", "-o", dir.filePath("x.mp4")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--crop")) << bad.err.toStdString();
}

// render --motion: the held picture moves (it zooms in), and the project says so.
TEST_F(RenderCrop, MotionMovesTheHeldPictureAndIsWrittenIntoTheProject) {
    const QString movie = dir.filePath("moving.mp4"), project = dir.filePath("moving.json");
    const auto run =
        runCli({"render", path, path, "--song", "none", "--motion", "-o", movie, "--save-project", project});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    generator.requestedTimeToleranceBefore = generator.requestedTimeToleranceAfter = MediaTime::zero();
    // Both times fall in the first photo's 2 s hold, before the transition starts, so a difference
    // between them can't come from the change of photo.
    const Result<QImage> early = generator.copyImageAtTime(MediaTime::fromSeconds(0.1, 600));
    const Result<QImage> late = generator.copyImageAtTime(MediaTime::fromSeconds(1.9, 600));
    // Both results are dereferenced below, so the test must stop here if either read failed.
    ASSERT_TRUE(early && late);
    EXPECT_GT(difference(*early, *late), 3.0) << "the held picture moved";
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"motion\": true"));
}
