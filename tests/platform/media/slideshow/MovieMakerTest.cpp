/*
 * Renders real slideshow movies and reads them back to check their length, pictures and sound.
 * Most tests go through render(), which starts the job, waits for it and hands back what the
 * completion reported; colourAt() and levelBetween() then sample the finished file. With the 2 s
 * holds and 1 s transitions used throughout, n photos last 3n − 1 seconds, and the moments sampled
 * follow from that. All renders of one test write to the same path, so a later one meets the movie
 * of an earlier one.
 */
#include "platform/media/slideshow/MovieMaker.h"
#include "MediaFixtures.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/AudioFileDecoder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {
Image solid(QColor c, int w = 160, int h = 160) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

// The defaults stand for a completion that never came: status Ready and no calls.
struct Outcome {
    Url url;
    MediaJob::Status status = MediaJob::Status::Ready;
    QString error;
    int calls = 0;
};

// Renders and waits for the completion, which arrives on this thread.
Outcome render(MovieMaker& maker, const QList<Image>& photos, const std::vector<int>& effects,
               const Url& song, std::function<void()> whileRunning = {}) {
    Outcome out;
    const Done started =
        maker.createVideo(photos, effects, song, 2.0, 1.0, [&](const Url& url, const MediaJob& job) {
            EXPECT_TRUE(dispatch::isMainThread());
            out.url = url;
            out.status = job.status();
            out.error = job.error();
            ++out.calls;
        });
    EXPECT_TRUE(started.ok()) << started.error().toStdString();
    // Runs on the test's thread once the job has started, which lets a test step in, for example
    // to cancel it.
    if (whileRunning) whileRunning();
    maker.job()->waitForFinished();
    // The job's end alone does not run the completion; it is queued for this thread and delivered
    // here. That has to happen before the return, because the completion writes into `out` by
    // reference.
    QCoreApplication::processEvents();
    return out;
}

// The movie's picture at `seconds` (exactly), at its centre.
QColor colourAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    // Zero tolerance on both sides asks for the frame at that very time, not a handy one nearby.
    // The time scale of 600 holds 30 fps exactly, 20 units a frame: 5.5 s becomes 3300/600.
    generator.requestedTimeToleranceBefore = MediaTime::zero();
    generator.requestedTimeToleranceAfter = MediaTime::zero();
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    // A failed read gives an invalid colour, whose channels are all 0, so it matches none of the
    // colours the tests look for.
    return picture ? picture->pixelColor(picture->width() / 2, picture->height() / 2) : QColor();
}

bool near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Mean absolute level of the decoded song over [from, to) seconds.
double levelBetween(const Url& movie, double from, double to) {
    // Reads the whole file in blocks and counts samples at 48000 a second, so 6.0 to 6.5 s are
    // samples 288000 up to 312000. Only the left channel is measured. A range past the end of the
    // sound counts nothing and gives 0.
    AudioFileDecoder decoder(movie);
    std::vector<float> left(4800), right(4800);
    double sum = 0;
    int64_t pos = 0, counted = 0;
    const int64_t a = int64_t(from * 48000), b = int64_t(to * 48000);
    while (int got = decoder.read(left.data(), right.data(), 4800)) {
        for (int i = 0; i < got; ++i, ++pos)
            if (pos >= a && pos < b) sum += std::abs(left[i]), ++counted;
    }
    return counted ? sum / counted : 0.0;
}

class MovieMakerTest : public ::testing::Test {
  protected:
    // A new folder for each test, removed with it, so no movie is left over from another test.
    QTemporaryDir dir;
    Url out() const { return Url::fileURLWithPath(dir.filePath("CreateVideoFromImages.mp4")); }
};
} // namespace

TEST_F(MovieMakerTest, RefusesBadArgumentsAtOnce) {
    MovieMaker maker(out());
    auto noop = [](const Url&, const MediaJob&) { FAIL() << "no completion after a refused call"; };
    const QList<Image> two = {solid(Qt::red), solid(Qt::blue)};
    struct Case {
        QList<Image> photos;
        std::vector<int> effects;
        double hold;
    };
    // In order: no photos, an effect missing, one too many, two codes that are not accepted, an
    // empty photo, and a hold of zero. Two photos need exactly one effect, the one between them.
    for (const Case& c : std::vector<Case>{{{}, {}, 2.0},
                                           {two, {}, 2.0},
                                           {two, {8, 8}, 2.0},
                                           {two, {11}, 2.0},
                                           {two, {42}, 2.0},
                                           {{solid(Qt::red), Image{}}, {8}, 2.0},
                                           {two, {8}, 0.0}}) {
        const Done started = maker.createVideo(c.photos, c.effects, {}, c.hold, 1.0, noop);
        EXPECT_FALSE(started.ok());
        EXPECT_FALSE(started.error().isEmpty());
        // A refused call must leave no job behind, so a caller can tell that nothing was started.
        EXPECT_EQ(maker.job(), nullptr);
    }
    // Gives a completion queued by mistake the chance to run and fail the test through noop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(out().fileExists());
}

TEST_F(MovieMakerTest, ThreePhotosMakeAnEightSecondMovieWithTheSong) {
    MovieMaker maker(out());
    Url song =
        fixtures::makeWav(dir.filePath("short.wav"), 3.0, 44100, 1); // shorter than the movie: repeated
    // Three holds of 2 s and two transitions of 1 s make 8 s. The photos stand alone at 0–2, 3–5
    // and 6–8 s, so 1, 4 and 7 s fall in the middle of each and 5.5 s halfway through the second
    // transition. The green photo is not square, unlike the movie.
    Outcome o = render(maker, {solid(Qt::red), solid(Qt::green, 300, 200), solid(Qt::blue)}, {8, 8}, song);
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.url, out());
    auto asset = UrlAsset::assetWithURL(o.url);
    auto video = asset->tracksWithMediaType(MediaType::Video);
    auto audio = asset->tracksWithMediaType(MediaType::Audio);
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(video.front()->timeRange().duration, MediaTime(8, 1));
    EXPECT_EQ(video.front()->naturalSize(), QSizeF(1080, 1080));
    EXPECT_NEAR(audio.front()->timeRange().duration.seconds(), 8.0, 0.03) << "sound ends with the picture";
    EXPECT_TRUE(near(colourAt(o.url, 1.0), Qt::red));
    EXPECT_TRUE(near(colourAt(o.url, 4.0), Qt::green));
    EXPECT_TRUE(near(colourAt(o.url, 7.0), Qt::blue));
    QColor mid = colourAt(o.url, 5.5);
    EXPECT_FALSE(near(mid, Qt::green) && near(mid, Qt::blue)) << "the effect lies between";
    // The song repeats past its own end and fades out over the last second.
    EXPECT_GT(levelBetween(o.url, 3.5, 6.5), 0.1);
    // The end is compared with the sound shortly before the fade starts at 7 s, so the check does
    // not depend on how loud the song is.
    EXPECT_LT(levelBetween(o.url, 7.9, 8.0), levelBetween(o.url, 6.0, 6.5) * 0.3);
    EXPECT_DOUBLE_EQ(maker.job()->progress(), 1.0);
    // 1080 × 1080 at 30 fps: a level phones accept.
    fixtures::expectWebReady(o.url, true, 42);
}

TEST_F(MovieMakerTest, OnePhotoWithoutSongIsTwoSilentSecondsTurnedUpright) {
    // Stored left half red, right half blue, with a quarter turn to show it upright:
    // upright, red is on top.
    QImage stored(160, 160, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 80; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    MovieMaker maker(out());
    // One photo has no neighbour, so the effect list is empty, and the empty Url stands for no
    // song.
    Outcome o =
        render(maker, {Image{stored, QImageIOHandler::TransformationRotate90, stored.size()}}, {}, Url());
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    auto asset = UrlAsset::assetWithURL(o.url);
    EXPECT_EQ(asset->tracksWithMediaType(MediaType::Video).front()->timeRange().duration, MediaTime(2, 1));
    EXPECT_TRUE(asset->tracksWithMediaType(MediaType::Audio).empty());
    AssetImageGenerator generator(asset);
    const Result<QImage> frame = generator.copyImageAtTime(MediaTime(1, 1));
    ASSERT_TRUE(frame.ok()) << frame.error().toStdString();
    const QImage& picture = *frame;
    // Sampled a quarter and three quarters of the way down. Without the turn, red and blue would
    // meet side by side along this middle column.
    EXPECT_TRUE(near(picture.pixelColor(picture.width() / 2, picture.height() / 4), Qt::red));
    EXPECT_TRUE(near(picture.pixelColor(picture.width() / 2, picture.height() * 3 / 4), Qt::blue));
}

TEST_F(MovieMakerTest, LongerSongIsCutAtTheEnd) {
    MovieMaker maker(out());
    Url song = fixtures::makeWav(dir.filePath("long.wav"), 12.0, 44100, 1);
    Outcome o = render(maker, {solid(Qt::red), solid(Qt::blue)}, {0}, song);
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    auto audio = UrlAsset::assetWithURL(o.url)->tracksWithMediaType(MediaType::Audio);
    ASSERT_EQ(audio.size(), 1u);
    // Two holds and one transition make 5 s, so 7 of the song's 12 seconds have to go.
    EXPECT_NEAR(audio.front()->timeRange().duration.seconds(), 5.0, 0.03);
    // Code 0 is a hard cut in the middle of the transition time.
    EXPECT_TRUE(near(colourAt(o.url, 2.4), Qt::red));
    // The transition runs from 2 to 3 s and the cut falls on 2.5 s; the two samples lie three
    // frames before and after it.
    EXPECT_TRUE(near(colourAt(o.url, 2.6), Qt::blue));
}

TEST_F(MovieMakerTest, CancelAndBadSongKeepThePreviousMovie) {
    {
        MovieMaker first(out());
        // The red movie is the one that has to survive everything below; its size and colour are
        // compared again at the end.
        ASSERT_TRUE(render(first, {solid(Qt::red)}, {}, Url()).error.isEmpty());
    }
    const qint64 before = QFileInfo(out().path()).size();
    MovieMaker maker(out());
    Outcome cancelled = render(maker, {solid(Qt::red), solid(Qt::blue), solid(Qt::green)}, {5, 5}, Url(),
                               [&] { maker.job()->cancel(); });
    // A cancelled job still reports, exactly once, with an empty address.
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.status, MediaJob::Status::Cancelled);
    EXPECT_TRUE(cancelled.url.isEmpty());

    QFile notSong(dir.filePath("notes.mp3"));
    notSong.open(QIODevice::WriteOnly);
    notSong.write("not a song");
    notSong.close();
    // The same maker is used again after the cancel. render() expects the call itself to be
    // accepted, so a song that cannot be read is reported through the completion and not by a
    // refusal.
    Outcome bad = render(maker, {solid(Qt::blue)}, {}, Url::fileURLWithPath(notSong.fileName()));
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_EQ(bad.status, MediaJob::Status::Failed);

    // A maker destroyed mid-render (the editor closed) stops it and leaves no part file.
    {
        MovieMaker doomed(out());
        ASSERT_TRUE(doomed
                        .createVideo({solid(Qt::red), solid(Qt::blue), solid(Qt::green)}, {5, 5}, Url(), 2.0,
                                     1.0, [](const Url&, const MediaJob&) {})
                        .ok());
        // Waits until a tenth is done, so the maker is destroyed at the end of this block while
        // real work is under way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doomed.job()->progress() > 0.1; }));
    }
    EXPECT_EQ(QFileInfo(out().path()).size(), before) << "the previous movie is untouched";
    EXPECT_TRUE(near(colourAt(out(), 1.0), Qt::red));
    // Hidden files are listed too, so a leftover whose name starts with a dot would count. The one
    // match allowed is the movie itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("CreateVideoFromImages").size(),
              1)
        << "no temporary file is left behind";
}

// A render given a picture cache keeps each photo's movie picture there, and the next render
// takes the kept picture of the very same photo instead of converting it again.
TEST_F(MovieMakerTest, RendersReuseTheKeptPicturesOfTheSamePhotos) {
    const Image red = solid(Qt::red), blue = solid(Qt::blue);
    // The cache calls the function it is given only when it has no fitting picture, so a call of
    // this one means the render kept nothing usable.
    auto mustNotMake = [](const Image&) {
        ADD_FAILURE() << "the picture should have been kept";
        return QImage();
    };
    {
        auto pictures = std::make_shared<MoviePictureCache>();
        MovieMaker maker(out());
        maker.setPictureCache(pictures);
        ASSERT_TRUE(render(maker, {red, blue}, {0}, Url()).error.isEmpty());
        // Place 1 belongs to the second photo. The cache has outlived the render and must answer
        // from what the render put there.
        const QImage kept = pictures->picture(1, blue, QRectF(), mustNotMake);
        EXPECT_EQ(kept.size(), QSize(MovieMaker::movieSide, MovieMaker::movieSide));
        EXPECT_TRUE(near(kept.pixelColor(kept.width() / 2, kept.height() / 2), Qt::blue));
    }

    // A cache whose picture for the red photo is green shows which picture a render took.
    QImage green(MovieMaker::movieSide, MovieMaker::movieSide, QImage::Format_RGBX8888);
    green.fill(Qt::green);
    // Same pixels, different orientation: the movie picture would differ, so the one kept for the
    // unturned photo must not be used.
    Image turned = red;
    turned.orientation = QImageIOHandler::TransformationRotate90;
    struct Case {
        const char* name;
        Image first;
        QColor shown;
    };
    const std::vector<Case> cases = {
        {"the same photo takes the kept picture", red, Qt::green},
        {"another photo in its place is converted", solid(Qt::yellow), Qt::yellow},
        {"the same pixels turned otherwise are converted", turned, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pictures = std::make_shared<MoviePictureCache>();
        pictures->resize(2);
        // Files a green picture under the red photo on purpose. A render that takes the kept
        // picture shows green, and one that converts the photo shows the photo's own colour. The
        // cache first gets two places, one for each photo.
        pictures->picture(0, red, QRectF(), [&](const Image&) { return green; });
        MovieMaker maker(out());
        maker.setPictureCache(pictures);
        ASSERT_TRUE(render(maker, {c.first, blue}, {0}, Url()).error.isEmpty());
        EXPECT_TRUE(near(colourAt(out(), 1.0), c.shown)) << colourAt(out(), 1.0).name().toStdString();
        // Two photos make 5 s with the second alone from 3 s on. Its place was left empty, so the
        // render has to convert it whatever happened with the first.
        EXPECT_TRUE(near(colourAt(out(), 4.0), Qt::blue));
    }
}
