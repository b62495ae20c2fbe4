// The project file: render writes the greeting its options describe, and renders a project
// file into the very movie the options make.
#include "CliRunner.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// Peak signal-to-noise ratio of two pictures of one size, over R, G and B.
double psnr(const QImage& a, const QImage& b) {
    // RGB32 stores a pixel in 32 bits, which lets the scan lines be read as QRgb. The loops use
    // the size of x for both, so y must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]),
                      db = qBlue(p[col]) - qBlue(q[col]);
            // One pixel adds at most 3 × 255² = 195075, which fits an int; the total over a movie
            // frame may not, so it is kept in a double.
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    // Equal pictures would divide by zero, so they get 99, which passes as a very good ratio. A
    // mean squared error of 0.65 gives 10 × log10(65025 / 0.65), about 50 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Gives a null image on failure without reporting it, so the caller has to check before comparing.
QImage pictureAt(const QString& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(Url::fileURLWithPath(movie)));
    generator.requestedTimeToleranceBefore = MediaTime::zero();
    generator.requestedTimeToleranceAfter = MediaTime::zero();
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    return picture ? *picture : QImage();
}

class RenderProject : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QStringList photos;
    // One photo is wide and one tall, so fitting them into the movie's square is tried in both
    // directions.
    void SetUp() override {
        photos << clitest::writePhoto(dir.filePath("a.png"), QColor(200, 120, 60), {64, 48})
               << clitest::writePhoto(dir.filePath("b.png"), QColor(60, 120, 200), {48, 64});
    }
};

// Every kind of decoration, saved and rendered again from the file: the same movie.
TEST_F(RenderProject, AProjectRendersWhatItsOptionsRender) {
    const QString project = dir.filePath("greeting.json"), direct = dir.filePath("direct.mp4"),
                  fromFile = dir.filePath("from-file.mp4");
    const QStringList decorations{"--song",       "none",
                                  "--transition", "Fade",
                                  "--filter",     "4",
                                  "--glitter",    "2",
                                  "--frame",      "5",
                                  "--theme",      "Rain",
                                  "--sticker",    "Bday3@300,700,20",
                                  "--text",       "Happy birthday",
                                  "--text-color", "#FFD700"};
    // A single run writes both the project and the movie, so both come from the same options.
    const auto saved = runCli(QStringList{"render"} + photos + decorations +
                              QStringList{"--save-project", project, "-o", direct});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    ASSERT_TRUE(QFile::exists(project));
    // The lambda's QFile closes when it returns, so the project is no longer held open when the
    // next command reads it.
    const QJsonObject document = QJsonDocument::fromJson([&] {
                                     QFile file(project);
                                     file.open(QIODevice::ReadOnly);
                                     return file.readAll();
                                 }())
                                     .object();
    // The frame given as number 5 is stored by name under "look", while the theme keeps the name
    // it was given.
    EXPECT_EQ(document.value("look").toString(), "BD5");
    EXPECT_EQ(document.value("theme").toString(), "Rain");

    // Only the project and the output are passed, so the photos, the silent song choice and the
    // decorations must all come from the file.
    const auto rendered = runCli({"render", "--project", project, "-o", fromFile});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    // These times fall in the first photo's hold, half-way through the transition (2 to 3 s), and
    // in the second photo's hold.
    for (double seconds : {0.5, 2.5, 4.5}) {
        const QImage a = pictureAt(direct, seconds), b = pictureAt(fromFile, seconds);
        ASSERT_FALSE(a.isNull() || b.isNull());
        // The two movies are encoded separately, so they are compared by closeness: 50 dB allows a
        // mean squared error of about 0.65 per colour value.
        EXPECT_GE(psnr(a, b), 50) << "at " << seconds << " s";
    }
}

TEST_F(RenderProject, SavingAloneWritesOnlyTheProject) {
    const QString project = dir.filePath("only.json");
    // Without -o there is no movie to make, and that is still a success.
    const auto run = runCli(QStringList{"render"} + photos + QStringList{"--save-project", project});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(project));
    // Looks for movies of whatever name, since a stray one would not have a name known here.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.mp4"}, QDir::Files).size(), 0);
}

// A project is the whole greeting: mixing it with photos or options, or a broken file, is bad input.
TEST_F(RenderProject, ProjectsMixedWithOptionsOrBrokenAreBadInput) {
    const QString project = dir.filePath("greeting.json");
    // A good project comes first, so that the two mixing cases below can fail only because of the
    // mixing.
    ASSERT_EQ(runCli(QStringList{"render"} + photos + QStringList{"--save-project", project}).exitCode, 0);
    const QString broken = dir.filePath("broken.json");
    {
        // The inner block closes the file, which flushes it to disk before the command reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This is well-formed JSON, so it gets past the parser and has to be refused for its
        // content, such as the empty photo list that the last check expects to see named.
        file.write(R"({"format": "wishreel-greeting", "version": 1, "photos": [], "transition": 3})");
    }
    const QString movie = dir.filePath("never.mp4");
    // In turn: a project with a photo, a project with an option, a file that doesn't exist, and a
    // file with unusable content.
    for (const QStringList& arguments :
         {QStringList{"render", "--project", project, photos[0], "-o", movie},
          QStringList{"render", "--project", project, "--frame", "2", "-o", movie},
          QStringList{"render", "--project", dir.filePath("missing.json"), "-o", movie},
          QStringList{"render", "--project", broken, "-o", movie}}) {
        const auto run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(movie));
    }
    EXPECT_TRUE(runCli({"render", "--project", broken, "-o", movie}).err.contains("photos"));
}

} // namespace
