/*
 * Writes small GIF files with the gif helpers, turns them into animations with makeGifAnimation,
 * and checks the timing, the composed pixels and the refusals. The fixture routes log lines into a
 * shared list that is emptied before each test, so a test can also check why a file was refused.
 * Files go into a temporary folder that lives as long as the test.
 */
#include "platform/media/GifAnimation.h"
#include "GifFixture.h"
#include "platform/foundation/Log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Kept outside the fixture because capture is a free function and has no test object to write to.
QStringList logged;
void capture(const QString& line) {
    logged << line;
}

class GifAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logged.clear();
        Log::setSink(capture);
    }
    void TearDown() override { Log::setSink(nullptr); }
    // The file is closed on return, so its bytes are on disk before the caller reads the URL.
    Url write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Url::fileURLWithPath(file.fileName());
    }
    QTemporaryDir dir;
};

struct TimingCase {
    const char* name;
    std::vector<int> delays; // hundredths; −1: the frame has no control block
    // Start of each frame as a fraction of the duration, which itself is in seconds.
    std::vector<double> keyTimes;
    double duration;
};

TEST_F(GifAnimationTest, DelaysBecomeKeyTimesAndDuration) {
    // Uneven delays of 10, 20 and 10 add up to 40 hundredths, or 0.4 s, and the frames start at 0,
    // 10/40 and 30/40. If all delays are zero, each frame counts as 10 hundredths; a zero beside
    // other delays stays zero, so two frames share key time 0.
    const std::vector<TimingCase> cases = {
        {"uneven", {10, 20, 10}, {0, 0.25, 0.75}, 0.4},
        {"all zero: ten per second", {0, 0, 0}, {0, 1.0 / 3, 2.0 / 3}, 0.3},
        {"no control blocks: ten per second", {-1, -1}, {0, 0.5}, 0.2},
        {"a zero delay among others takes no time", {0, 50, 50}, {0, 0, 0.5}, 1.0},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<gif::Frame> frames;
        for (int delay : c.delays) {
            // The size before the push is the frame's index, so colours repeat every three frames,
            // as the pixel check below expects. A delay of -1 only marks a missing control block
            // and is written as 0.
            frames.push_back(gif::filled(0, 0, 2, 2, gif::Colour(frames.size() % 3), std::max(delay, 0)));
            frames.back().control = delay >= 0;
        }
        const auto animation = makeGifAnimation(write("timing.gif", gif::file(2, 2, frames)));
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->keyPath, "contents");
        ASSERT_EQ(animation->values.size(), c.delays.size());
        ASSERT_EQ(animation->keyTimes.size(), c.keyTimes.size());
        for (size_t i = 0; i < c.keyTimes.size(); ++i)
            EXPECT_NEAR(animation->keyTimes[i], c.keyTimes[i], 1e-9) << "key " << i;
        EXPECT_NEAR(animation->duration, c.duration, 1e-9);
        EXPECT_EQ(animation->repeatCount, std::numeric_limits<float>::max());
        EXPECT_EQ(animation->beginTime, kBeginTimeAtZero);
        EXPECT_FALSE(animation->removedOnCompletion);
        for (size_t i = 0; i < animation->values.size(); ++i)
            EXPECT_EQ(animation->values[i].pixelColor(1, 1), gif::colour(gif::Colour(i % 3)));
    }
}

// Frame 1 covers the canvas in red and stays; frame 2 lays green over the top-left
// quarter with one transparent pixel and is then cleared to the background; frame 3
// puts blue in the bottom-right quarter.
TEST_F(GifAnimationTest, FramesAreComposedWithDisposalAndTransparency) {
    gif::Frame base = gif::filled(0, 0, 4, 4, gif::Red, 10);
    base.disposal = gif::Disposal::Keep;
    gif::Frame holed = gif::filled(0, 0, 2, 2, gif::Green, 10);
    // Pixels run row by row, so index 3 of a 2 × 2 frame is (1, 1). White is the transparent
    // colour, so the red below shows there.
    holed.pixels[3] = gif::White;
    holed.transparent = gif::White;
    holed.disposal = gif::Disposal::Background;
    const gif::Frame corner = gif::filled(2, 2, 2, 2, gif::Blue, 10);
    const auto animation = makeGifAnimation(write("composed.gif", gif::file(4, 4, {base, holed, corner})));
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->values.size(), 3u);
    for (const QImage& value : animation->values) {
        EXPECT_EQ(value.size(), QSize(4, 4));
        EXPECT_EQ(value.format(), QImage::Format_ARGB32_Premultiplied);
    }
    const QColor red = Qt::red, green = Qt::green, blue = Qt::blue;
    struct Pixel {
        int frame, x, y;
        QColor expected;
    };
    // The third picture is see-through at (0, 0) and also at (1, 1), because clearing takes the
    // whole 2 × 2 area of the second frame, holes included. Red remains outside that area until
    // blue covers its own quarter.
    for (const Pixel& p : {Pixel{0, 0, 0, red}, Pixel{0, 3, 3, red}, Pixel{1, 0, 0, green},
                           Pixel{1, 1, 0, green}, Pixel{1, 1, 1, red}, Pixel{1, 3, 3, red},
                           Pixel{2, 0, 0, QColor(0, 0, 0, 0)}, Pixel{2, 1, 1, QColor(0, 0, 0, 0)},
                           Pixel{2, 3, 0, red}, Pixel{2, 2, 2, blue}, Pixel{2, 3, 3, blue}})
        EXPECT_EQ(animation->values[size_t(p.frame)].pixelColor(p.x, p.y).rgba(), p.expected.rgba())
            << "frame " << p.frame << " at " << p.x << "," << p.y;
}

TEST_F(GifAnimationTest, FilesThatAreNotWholeGifsGiveNone) {
    QImage still(4, 4, QImage::Format_RGB32);
    still.fill(Qt::red);
    ASSERT_TRUE(still.save(dir.filePath("still.png")));
    const QByteArray whole = gif::file(4, 4, {gif::filled(0, 0, 4, 4, gif::Red, 10)});
    // The frame itself is only 2 × 2; it is the canvas declared in the file that is too wide.
    gif::Frame huge = gif::filled(0, 0, 2, 2, gif::Red, 10);

    EXPECT_FALSE(makeGifAnimation(Url::fileURLWithPath(dir.filePath("still.png"))));
    EXPECT_TRUE(logged.contains("Can not get image source from the gif: " + dir.filePath("still.png")));
    EXPECT_FALSE(makeGifAnimation(Url::fileURLWithPath(dir.filePath("missing.gif"))));
    // Loses its last 8 bytes, so the file begins as a proper GIF but ends too early; the next one
    // keeps only its first 40 bytes.
    EXPECT_FALSE(makeGifAnimation(write("cut.gif", whole.left(whole.size() - 8))));
    EXPECT_FALSE(makeGifAnimation(write("header.gif", whole.left(40))));
    EXPECT_FALSE(makeGifAnimation(write("noframes.gif", gif::file(4, 4, {}))));
    // A canvas wider than the largest side allowed is refused before anything is decoded.
    EXPECT_FALSE(makeGifAnimation(write("wide.gif", gif::file(kGifMaximumSide + 1, 2, {huge}))));
    // The whole file itself is fine.
    EXPECT_TRUE(makeGifAnimation(write("whole.gif", whole)));
}

TEST_F(GifAnimationTest, PictureMemoryIsCappedBeforeDecoding) {
    // Three frames of 8000 × 8000 pixels would take 732 MB.
    std::vector<gif::Frame> frames;
    // The frames are 1 × 1 so the file stays tiny, but each composed picture has the full canvas
    // at 4 bytes a pixel, about 244 MB. Two would fit under the cap with 488 MB; the third goes
    // over it.
    for (int i = 0; i < 3; ++i)
        frames.push_back(gif::filled(0, 0, 1, 1, gif::Colour(i), 10));
    EXPECT_FALSE(makeGifAnimation(write("three.gif", gif::file(8000, 8000, frames))));
    // last() needs a non-empty list. Its text shows that the memory cap, and not the limit on the
    // side, refused the file.
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.last().contains("512 MB")) << logged.join("\n").toStdString();
}

} // namespace
