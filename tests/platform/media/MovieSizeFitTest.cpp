/*
 * Checks that a movie can be re-encoded to fit a byte limit. A generated movie with too much
 * detail to compress well is planned, fitted by a job run to its end, then measured against the
 * limit and the plan's forecast; its length, tracks and first picture are compared too. The second
 * test takes the extremes: a limit the movie already meets, and inputs that must fail without
 * leaving a file.
 */
#include "platform/media/MovieSizeFit.h"

#include "MediaFixtures.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three seconds of a busy picture (a moving gradient, a turning bar and grain) that the usual
// quality keeps in megabytes.
fixtures::MovieSpec busyMovie(int side) {
    fixtures::MovieSpec spec;
    spec.width = spec.height = side;
    spec.picture = [side](int n) {
        QImage image(side, side, QImage::Format_RGB32);
        // Seeding from the picture's number makes the grain differ between pictures yet repeat
        // from run to run, so the encoded sizes stay comparable.
        QRandomGenerator grain(quint32(n + 1));
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const int g = int(grain.bounded(48));
                // The modulo keeps the gradient below 200 and the grain adds at most 47, so a
                // channel peaks at 246 and cannot spill over 255.
                row[x] = qRgb((x + 4 * n) % 200 + g, (y + 3 * n) % 200 + g, (x + y) % 200 + g);
            }
        }
        QPainter painter(&image);
        painter.translate(side / 2.0, side / 2.0);
        painter.rotate(n * 6);
        painter.fillRect(QRectF(-side / 3.0, -side / 16.0, side / 1.5, side / 8.0), Qt::white);
        return image;
    };
    return spec;
}

struct Fitted {
    MediaJob::Status status;
    QString error;
};

Fitted fit(const Url& source, int64_t maxBytes, const Url& destination) {
    auto job = MovieSizeFit::makeJob(source, maxBytes, destination);
    job->start();
    const MediaJob::Status status = job->waitForFinished();
    return {status, job->error()};
}

int64_t bytesOf(const Url& file) {
    return QFileInfo(file.path()).size();
}

TEST(MovieSizeFit, FillsTheSizeWithinThreePercentKeepingLengthAndSound) {
    QTemporaryDir dir;
    // The second case allows half the bytes for four times the pixels, an eighth of the bits per
    // pixel, which is why only it expects a smaller picture.
    struct Case {
        int side;
        int64_t maxBytes;
        bool scaled; // too few bits for the picture's size
    } cases[] = {
        {320, 600'000, false},
        {640, 300'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Url source =
            fixtures::makeMovie(dir.filePath(QString("busy%1.mp4").arg(c.side)), busyMovie(c.side));
        ASSERT_GT(bytesOf(source), c.maxBytes) << "the fixture must be too large to begin with";
        const Result<MovieSizeFit::Plan> plan = MovieSizeFit::plan(source, c.maxBytes);
        ASSERT_TRUE(plan) << plan.error().toStdString();
        EXPECT_FALSE(plan->keepsSource);
        // Comparing truth values catches both mistakes: a 640 picture left at full size and a 320
        // one shrunk without need.
        EXPECT_EQ(plan->width < c.side, c.scaled);
        EXPECT_EQ(plan->height, plan->width) << "the shape is kept";

        const Url fitted = Url::fileURLWithPath(dir.filePath(QString("fitted%1.mp4").arg(c.side)));
        const Fitted result = fit(source, c.maxBytes, fitted);
        ASSERT_EQ(result.status, MediaJob::Status::Completed) << result.error.toStdString();
        EXPECT_LE(bytesOf(fitted), c.maxBytes);
        // With the limit of 600,000 the file has to land between 582,000 and 600,000 bytes.
        EXPECT_GE(bytesOf(fitted), c.maxBytes * 0.97) << "the size is used, not wasted";
        EXPECT_NEAR(double(bytesOf(fitted)), double(plan->expectedBytes), c.maxBytes * 0.03);

        const auto movie = UrlAsset::assetWithURL(fitted);
        const auto before = UrlAsset::assetWithURL(source);
        EXPECT_NEAR(movie->duration().seconds(), before->duration().seconds(), 1.0 / 30);
        ASSERT_EQ(movie->tracksWithMediaType(MediaType::Video).size(), 1u);
        EXPECT_EQ(movie->tracksWithMediaType(MediaType::Video).front()->naturalSize(),
                  QSizeF(plan->width, plan->height));
        EXPECT_EQ(movie->tracksWithMediaType(MediaType::Audio).size(), 1u) << "the sound is kept";
        // Still the same picture: the bar across the middle at the start.
        AssetImageGenerator stills(movie);
        const Result<QImage> first = stills.copyImageAtTime(MediaTime::zero());
        ASSERT_TRUE(first);
        // At picture 0 the bar is not yet turned and covers the centre in white. Without it the
        // 320 source would have at most 207, 207, 167 there, a grey of 200, so anything above 200
        // has to come from the bar.
        EXPECT_GT(qGray(first->pixel(plan->width / 2, plan->height / 2)), 200);
    }
}

TEST(MovieSizeFit, SmallMoviesAreKeptAndImpossibleSizesRefused) {
    QTemporaryDir dir;
    const Url source = fixtures::makeMovie(dir.filePath("busy.mp4"), busyMovie(320));
    const Url fitted = Url::fileURLWithPath(dir.filePath("fitted.mp4"));

    // Already within the size: the same file.
    const Result<MovieSizeFit::Plan> roomy = MovieSizeFit::plan(source, bytesOf(source) * 4);
    ASSERT_TRUE(roomy);
    EXPECT_TRUE(roomy->keepsSource);
    EXPECT_EQ(roomy->expectedBytes, bytesOf(source));
    ASSERT_EQ(fit(source, bytesOf(source) * 4, fitted).status, MediaJob::Status::Completed);
    QFile a(source.path()), b(fitted.path());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // The fitted file has to go, or the checks below that no file exists would find this one.
    QFile::remove(fitted.path());

    // Too small for three seconds of sound and any picture, or not a movie: a reason, no file.
    QFile notAMovie(dir.filePath("notes.mp4"));
    ASSERT_TRUE(notAMovie.open(QIODevice::WriteOnly) && notAMovie.write("not a movie") > 0);
    notAMovie.close();
    // The first entry names the pair type that the braced second one takes on. The text file is 11
    // bytes long and gets a limit of 1, so it cannot pass by already being small enough.
    for (const auto& [input, maxBytes] :
         {std::pair{source, int64_t{100'000}}, {Url::fileURLWithPath(notAMovie.fileName()), int64_t{1}}}) {
        SCOPED_TRACE(input.path().toStdString());
        const Fitted result = fit(input, maxBytes, fitted);
        EXPECT_EQ(result.status, MediaJob::Status::Failed);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fitted.path()));
    }
}

} // namespace
