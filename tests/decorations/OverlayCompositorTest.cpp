/*
 * Runs OverlayProcessor on small fixture movies and checks the files it makes. The process helper
 * starts a job, cancels it if asked, waits for it and returns the URL and status its completion
 * reported. The tests then decode frames and sound from that file and compare them with the source
 * movie. Further tests cover cancelled work and input that is refused before a job exists.
 */
#include "platform/media/OverlayCompositor.h"
#include "MediaFixtures.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::near;
using fixtures::sharedFixture;

QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A failed read is recorded as a test failure and gives a null image, so the caller goes on and
// should check the size before it trusts a pixel.
QImage frameAt(const Url& movie, const MediaTime& time) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    const Result<QImage> picture = generator.copyImageAtTime(time);
    EXPECT_TRUE(picture) << picture.error().toStdString();
    return picture ? *picture : QImage();
}

// Hidden files count too, so a partial file under a dotted name would be noticed. The list comes
// sorted by name, which lets two snapshots be compared directly.
QStringList temporaryFiles() {
    return QDir(Paths::temporaryDirectory()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct Outcome {
    Url processed;
    // Ready remains if the completion never runs, so a test that expects Completed or Cancelled
    // then fails.
    MediaJob::Status status = MediaJob::Status::Ready;
};

// Processes `item` and waits for the completion.
Outcome process(std::shared_ptr<OverlayMediaItem> item, bool cancel = false) {
    // The completion writes to these locals by reference, so the function must not return while
    // the job is running.
    OverlayProcessor processor;
    Outcome outcome;
    bool called = false;
    const Done started = processor.process(std::move(item), [&](const Url& processed, const MediaJob& job) {
        outcome = {processed, job.status()};
        called = true;
    });
    EXPECT_TRUE(started) << started.error().toStdString();
    // A refused start leaves no job to wait for, so going on would use a null pointer.
    if (!started) return outcome;
    if (cancel) processor.job()->cancel();
    processor.job()->waitForFinished();
    // The completion must have run by the time the wait returns; otherwise the outcome below would
    // still hold its first values.
    EXPECT_TRUE(called);
    return outcome;
}

TEST(OverlayCompositor, ElementsCoverTheirRectangleForTheWholeMovieAndTheRestShowsTheSource) {
    const Url source = sharedFixture("colour.mp4"); // 64 × 48, a new colour every frame, a tone
    auto item = OverlayMediaItem::fromUrl(source);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->naturalSize(), QSize(64, 48));
    EXPECT_EQ(item->url(), source);
    // A magenta square, and above it a half-transparent image whose transparent half shows the square.
    QImage halfClear = solid({20, 10}, Qt::transparent);
    // Only columns 10 to 19 turn yellow. Stretched from 20 to 40 pixels wide at x = 8, the image
    // is clear from 8 to 28 and yellow from 28 to 48, so (14, 36) must show the source and (40,
    // 36) yellow.
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            halfClear.setPixelColor(x, y, Qt::yellow);
    item->addElements({{solid({4, 4}, Qt::magenta), QRectF(8, 8, 16, 16)}});
    item->addElements({{halfClear, QRectF(8, 28, 40, 16)}});
    ASSERT_EQ(item->elements().size(), 2u);

    const Outcome outcome = process(item);
    ASSERT_EQ(outcome.status, MediaJob::Status::Completed);
    ASSERT_FALSE(outcome.processed.isEmpty());
    EXPECT_NE(outcome.processed, source);
    EXPECT_TRUE(outcome.processed.path().startsWith(Paths::temporaryDirectory()));
    EXPECT_EQ(fixtures::countVideoFrames(outcome.processed), fixtures::countVideoFrames(source));
    EXPECT_EQ(fixtures::streamDuration(outcome.processed, true), fixtures::streamDuration(source, true));
    fixtures::expectWebReady(outcome.processed, true);

    // The frames lie at 0 s, 1.5 s and just under 3 s. Since the source changes colour with every
    // frame, a picture shifted by one frame would show the wrong colour outside the elements.
    for (int n : {0, 45, 89}) {
        SCOPED_TRACE(n);
        const QImage out = frameAt(outcome.processed, MediaTime(n, 30));
        ASSERT_EQ(out.size(), QSize(64, 48));
        EXPECT_TRUE(near(out.pixelColor(16, 16), Qt::magenta, 16));
        EXPECT_TRUE(near(out.pixelColor(40, 36), Qt::yellow, 16));
        // Outside the elements and under the transparent half: the source's own colour.
        for (const QPoint p : {QPoint(56, 4), QPoint(2, 40), QPoint(14, 36)})
            EXPECT_TRUE(near(out.pixelColor(p), fixtures::colourOfFrame(n), 16)) << p.x() << "," << p.y();
    }
}

TEST(OverlayCompositor, SoundIsCopiedAsStored) {
    const Url source = sharedFixture("colour.mp4");
    auto item = OverlayMediaItem::fromUrl(source);
    ASSERT_TRUE(item);
    // The item has no elements, yet it must still be processed into a complete movie.
    const Outcome outcome = process(item);
    ASSERT_EQ(outcome.status, MediaJob::Status::Completed);
    const auto before = fixtures::soundFormat(source), after = fixtures::soundFormat(outcome.processed);
    EXPECT_EQ(after.codec, before.codec);
    EXPECT_EQ(after.sampleRate, before.sampleRate);
    EXPECT_EQ(after.channels, before.channels);
    EXPECT_EQ(fixtures::streamDuration(outcome.processed, false), fixtures::streamDuration(source, false));
    // Copied, not encoded again: the decoded samples are the same.
    const std::vector<float> original = fixtures::decodeAudio(source),
                             copied = fixtures::decodeAudio(outcome.processed);
    // The sizes are compared first, so a cut or padded track stops the test here. Exact equality
    // of the samples is fair because the same stored packets decode to the same values, while a
    // second lossy encoding would alter them.
    ASSERT_EQ(copied.size(), original.size());
    EXPECT_EQ(copied, original);
}

TEST(OverlayCompositor, ElementsLargerThanThePictureAreCutOff) {
    // Left third red, middle third green, right third blue, stretched so that only the
    // middle third lies over the picture.
    QImage stripes(300, 10, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 10; ++y)
            stripes.setPixelColor(x, y, x < 100 ? Qt::red : x < 200 ? Qt::green : Qt::blue);
    auto item = OverlayMediaItem::fromUrl(sharedFixture("silent.mp4"));
    ASSERT_TRUE(item);
    // The 192 pixels of width split into three stripes of 64: red from -64 to 0, green from 0 to
    // 64 and blue from 64 to 128. Shrinking the element to fit the picture would bring red and
    // blue into view.
    item->addElements({{stripes, QRectF(-64, -100, 192, 248)}});
    const Outcome outcome = process(item);
    ASSERT_EQ(outcome.status, MediaJob::Status::Completed);
    EXPECT_EQ(fixtures::streamDuration(outcome.processed, true),
              fixtures::streamDuration(sharedFixture("silent.mp4"), true));
    const QImage out = frameAt(outcome.processed, MediaTime(1, 1));
    // The corner points sit a pixel or so inside the edges, where a wrong offset or scale would
    // show first.
    for (const QPoint p : {QPoint(1, 1), QPoint(62, 1), QPoint(1, 46), QPoint(62, 46), QPoint(32, 24)})
        EXPECT_TRUE(near(out.pixelColor(p), Qt::green, 16)) << p.x() << "," << p.y();
}

TEST(OverlayCompositor, CancelledWorkReportsNoMovieAndLeavesNoFile) {
    auto item = OverlayMediaItem::fromUrl(sharedFixture("long.mp4"));
    ASSERT_TRUE(item);
    item->addElements({{solid({4, 4}, Qt::magenta), QRectF(0, 0, 10, 10)}});
    // Taken before the job starts, so files left by other tests do not count against this one.
    const QStringList before = temporaryFiles();
    // The cancel follows directly on the start, so the movie must take longer to process than that
    // call takes to arrive.
    const Outcome outcome = process(item, true);
    EXPECT_EQ(outcome.status, MediaJob::Status::Cancelled);
    EXPECT_TRUE(outcome.processed.isEmpty());
    EXPECT_EQ(temporaryFiles(), before);
}

TEST(OverlayCompositor, OnlyMoviesWithPicturesMakeItems) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie at all");
    // Closing writes the buffered text to disk before the item tries to read it.
    text.close();
    EXPECT_FALSE(OverlayMediaItem::fromUrl(Url::fileURLWithPath(text.fileName())));
    EXPECT_FALSE(OverlayMediaItem::fromUrl(Url::fileURLWithPath(dir.filePath("missing.mp4"))));
    EXPECT_FALSE(OverlayMediaItem::fromUrl(sharedFixture("tone2s.m4a")));

    OverlayProcessor processor;
    bool called = false;
    // A null item is refused at once: the reason is in the returned value, no job is created and
    // the completion is not called.
    const Done started = processor.process(nullptr, [&](const Url&, const MediaJob&) { called = true; });
    EXPECT_FALSE(started);
    EXPECT_FALSE(started.error().isEmpty());
    EXPECT_EQ(processor.job(), nullptr);
    EXPECT_FALSE(called);
}

} // namespace
