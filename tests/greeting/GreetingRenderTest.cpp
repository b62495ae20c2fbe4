// The one renderer: what it refuses at once (naming what is missing), and a song change that
// copies the pictures instead of rendering them again.
#include "greeting/GreetingRender.h"
#include "MediaFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Image solid(QColor c) {
    QImage img(120, 90, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

// What a test needs after a job has ended, copied out of the render so that it can be checked in
// one expression.
struct Finished {
    Url movie;
    MediaJob::Status status = MediaJob::Status::Ready;
    QString error;
};

// Blocks until the render's job ends, then reads its outcome. Call it only after a start that
// succeeded: a refused start leaves job() null, and this dereferences it without a check.
Finished waitFor(GreetingRender& render) {
    Finished finished;
    render.job()->waitForFinished();
    // Blocking above does not run this thread's event loop, so anything queued for it while
    // waiting gets its turn here, before the outcome is read.
    QCoreApplication::processEvents();
    finished.status = render.job()->status();
    finished.error = render.job()->error();
    return finished;
}

class GreetingRenderTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Greeting greeting;
    // One loaded picture per entry in greeting.photos, in the same order; the renderer refuses the
    // pair when the counts differ.
    QList<Image> photos{solid(Qt::red), solid(Qt::blue)};

    // The two paths only name the photos: the fixture writes neither file, because the pixels
    // reach start() through the loaded list. The song is cleared so that a test which wants sound
    // has to ask for it.
    void SetUp() override {
        greeting.photos = {{dir.filePath("a.png"), {}}, {dir.filePath("b.png"), {}}};
        greeting.song.clear();
    }
    Url output(const QString& name) const { return Url::fileURLWithPath(dir.filePath(name)); }
};

TEST_F(GreetingRenderTest, RefusesAtOnceWhatItCanCheckAtOnce) {
    struct Case {
        const char* what;
        // Takes the loaded pictures as well as the greeting, because the first case breaks the
        // match between the two rather than the greeting itself.
        std::function<void(Greeting&, QList<Image>&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"a photo short", [](Greeting&, QList<Image>& p) { p.removeLast(); }, "2 photos, 1 were loaded"},
        {"no such transition", [](Greeting& g, QList<Image>&) { g.transition = 99; }, "no transition 99"},
        {"no such song", [](Greeting& g, QList<Image>&) { g.song = "Humming"; },
         "The song Humming is missing."},
        {"a song file gone", [](Greeting& g, QList<Image>&) { g.songFile = "/nowhere/song.mp3"; },
         "The song /nowhere/song.mp3 is missing."},
        {"no such frame", [](Greeting& g, QList<Image>&) { g.frame = "frame99"; },
         "The frame picture frame99 is missing."},
        {"no such look", [](Greeting& g, QList<Image>&) { g.look = "BD99"; }, "The look BD99 is missing."},
        {"no such glitter", [](Greeting& g, QList<Image>&) { g.glitter = "glitter99"; },
         "The picture glitter99 is missing."},
        {"no such theme", [](Greeting& g, QList<Image>&) { g.theme = "Thunder"; },
         "The theme animation Thunder is missing."},
        {"no such sticker",
         [](Greeting& g, QList<Image>&) {
             g.stickers = {{"Bday999", {}, 0.2, 0}};
         },
         "The sticker picture Bday999 is missing."},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so that one case's bad value cannot be the reason the next
        // one is refused.
        Greeting changed = greeting;
        QList<Image> loaded = photos;
        c.change(changed, loaded);
        GreetingRender render(output("never.mp4"));
        const Done started = render.start(changed, loaded, {});
        // An assertion rather than an expectation, since the error text read next exists only if
        // the start was refused.
        ASSERT_FALSE(started) << c.what;
        EXPECT_TRUE(started.error().contains(c.error)) << c.what << ": " << started.error().toStdString();
        // No job means the refusal came from start() itself and not from a render that began and
        // then failed.
        EXPECT_EQ(render.job(), nullptr) << c.what;
    }
}

// A song change lays the new song (faded out) under the same pictures, copied rather than encoded.
TEST_F(GreetingRenderTest, ASongChangeCopiesThePicturesAndFadesTheSongOut) {
    GreetingRender slideshow(output("plain.mp4"));
    // Has to hold before waitFor, which needs the job that a successful start creates.
    ASSERT_TRUE(slideshow.start(greeting, photos, {}));
    ASSERT_EQ(waitFor(slideshow).status, MediaJob::Status::Completed);

    Greeting withSong = greeting;
    withSong.songFile = fixtures::makeTone(dir.filePath("tone.m4a"), 2.0).path();
    GreetingRender change(output("with-song.mp4"));
    // Filled in by the callback through a reference, so it must outlive the job. It is read only
    // after waitFor has returned.
    Url made;
    ASSERT_TRUE(change.startSongChange(slideshow.outputURL(), withSong,
                                       [&made](const Url& movie, const MediaJob&) { made = movie; }));
    ASSERT_EQ(waitFor(change).status, MediaJob::Status::Completed);
    EXPECT_EQ(made, change.outputURL());
    // Equal counts show that no picture was dropped or repeated on the way into the second movie.
    EXPECT_EQ(fixtures::countVideoFrames(made), fixtures::countVideoFrames(slideshow.outputURL()));
    EXPECT_EQ(fixtures::streamDuration(made, true), MediaTime(5, 1));

    // The 2 s tone repeats under the 5 s movie and fades to silence in the last second.
    const std::vector<float> sound = fixtures::decodeAudio(made);
    ASSERT_GE(sound.size(), size_t(4.9 * 48000));
    // Mean absolute sample value between two times in seconds, taking 48000 values per second: 2.5
    // to 3.5 covers indexes 120000 up to but not including 168000. The end must lie after the
    // start, or the division is by zero.
    const auto level = [&sound](double from, double to) {
        double sum = 0;
        const size_t a = size_t(from * 48000), b = size_t(to * 48000);
        for (size_t i = a; i < b; ++i)
            sum += std::abs(sound[i]);
        return sum / double(b - a);
    };
    // This stretch begins after the 2 s tone has run out once and ends before the last second, so
    // sound here can only come from the repeat, still unfaded.
    EXPECT_GT(level(2.5, 3.5), 0.01);
    // A straight fade from 4 s to 5 s would average a tenth of full level in this window, well
    // under the fifth allowed. Comparing with the earlier stretch keeps the check independent of
    // how loud the tone is.
    EXPECT_LT(level(4.85, 4.95), level(2.5, 3.5) * 0.2);
}

} // namespace

// The part of each photo shown: the greeting's own crop wins; else the square holding the faces
// found (keepFaces), else the centred square (empty).
TEST(GreetingRenderShownPart, OwnCropThenFacesThenCentre) {
    Greeting greeting;
    greeting.photos = {{"tall.jpg", {}}, {"cropped.jpg", QRectF(0, 0.1, 1, 0.75)}, {"plain.jpg", {}}};
    QImage tall(900, 1200, QImage::Format_RGB32);
    Image withFace{tall, QImageIOHandler::TransformationNone, tall.size()};
    // In pixels this is a 90 x 90 face at (360, 24). A 900 pixel square centred on it would start
    // above the picture, so it is held at the top edge and covers 900 of 1200 rows, the 0.75
    // expected below.
    withFace.faces = std::vector<QRectF>{QRectF(0.4, 0.02, 0.1, 0.075)}; // near the top: the square too
    Image noneFound = withFace;
    noneFound.faces = std::vector<QRectF>{};
    // An empty list says that a search found no face, a reset one that there was no search. Both
    // must end in the centred square.
    Image notLookedAt = withFace;
    notLookedAt.faces.reset();

    const QRectF faces = GreetingRender::shownPart(greeting, 0, withFace);
    EXPECT_EQ(faces, QRectF(0, 0, 1, 0.75));
    // The face is present here too, which shows that the greeting's own crop is taken first.
    EXPECT_EQ(GreetingRender::shownPart(greeting, 1, withFace), QRectF(0, 0.1, 1, 0.75));
    EXPECT_TRUE(GreetingRender::shownPart(greeting, 2, noneFound).isEmpty());
    EXPECT_TRUE(GreetingRender::shownPart(greeting, 2, notLookedAt).isEmpty());
    // Switching this off drops the faces but not the crop: photo 0 falls back to the centre, photo
    // 1 keeps its rectangle.
    greeting.keepFaces = false;
    EXPECT_TRUE(GreetingRender::shownPart(greeting, 0, withFace).isEmpty());
    EXPECT_EQ(GreetingRender::shownPart(greeting, 1, withFace), QRectF(0, 0.1, 1, 0.75));
    // Turned a quarter, the stored picture is wide and the square is measured upright.
    greeting.keepFaces = true;
    // Stored 1200 x 900 but shown 900 x 1200. The expected result equals the upright one, so the
    // face fractions count in the shown orientation; measured on the stored sides, the square
    // would be 0.75 wide and 1 high.
    Image turned{
        QImage(1200, 900, QImage::Format_RGB32), QImageIOHandler::TransformationRotate90, {1200, 900}};
    turned.faces = withFace.faces;
    EXPECT_EQ(GreetingRender::shownPart(greeting, 0, turned), QRectF(0, 0, 1, 0.75));
}
