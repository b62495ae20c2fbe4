// The GIF encoder's output decodes back to the same pictures, timing and loop.
#include "GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 240 colours at bin centres (8k + 4), so that the palette holds every one exactly.
QRgb patternColor(int x, int y, int frame) {
    // There are 16 reds, 5 greens and one blue per frame, so three frames give 16 x 5 x 3 = 240
    // colours and leave room among a GIF's 256 for a transparent entry; a fourth frame would need
    // 320. At x = 10, y = 2, frame 1 the result is (148, 124, 68).
    int r = ((x * 7 + frame * 3) % 16) * 16 + 4, g = ((y * 5 + x / 3) % 5) * 40 + 4, b = frame * 64 + 4;
    return qRgb(r, g, b);
}

GifAnimation sampleAnimation() {
    GifAnimation animation;
    // Hundredths of a second, the unit GIF stores. The reader reports milliseconds, hence the 70
    // expected below.
    animation.delayCentiseconds = 7;
    for (int frame = 0; frame < 3; ++frame) {
        // Noisy enough that the LZW table fills and restarts within a frame.
        QImage image(173, 141, QImage::Format_ARGB32);
        // One pixel in five is clear, along diagonals that shift with each frame. Some pixels
        // therefore go from opaque to clear, which fails if a frame is merely drawn over the one
        // before.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y,
                               (x + y + frame) % 5 == 0 ? qRgba(0, 0, 0, 0) : patternColor(x, y, frame));
        animation.frames.push_back(image);
    }
    return animation;
}

TEST(GifWriter, RoundTripsPixelsTransparencyTimingAndLoop) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.gif");
    const GifAnimation animation = sampleAnimation();
    ASSERT_TRUE(writeGif(animation, path));

    QImageReader reader(path);
    ASSERT_EQ(reader.imageCount(), 3);
    // Qt's value for a GIF that repeats forever. The sample sets no looping of its own, so this
    // also pins the default.
    EXPECT_EQ(reader.loopCount(), -1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Frames come in file order, so each read must happen exactly once per pass. The
        // conversion gives both sides the same pixel layout for comparison.
        QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(decoded.size(), QSize(173, 141));
        EXPECT_EQ(reader.nextImageDelay(), 70);
        // Counted and checked once per frame, since a broken encoder could otherwise print a
        // failure for each of 24393 pixels.
        int mismatches = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                QRgb want = animation.frames[frame].pixel(x, y), got = decoded.pixel(x, y);
                // A clear pixel has no meaningful colour after decoding, so only its alpha is
                // compared; opaque pixels must match exactly.
                bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
                mismatches += !same;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// The share of opaque pixels in a decoded single-frame GIF.
double opaqueShare(const QString& path) {
    QImage decoded = QImageReader(path).read().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            opaque += qAlpha(decoded.pixel(x, y)) == 255;
    // If the file could not be decoded this is 0 / 0, which is NaN and fails both range checks in
    // the caller.
    return double(opaque) / (decoded.width() * decoded.height());
}

// GIF pixels are either opaque or clear, so partial alpha must become a share of opaque pixels.
// Dithered, alpha 64 asks for 64 / 255, about 0.25, and 200 for about 0.78; cut, the same two
// values become nothing and everything. Alpha 0 and 255 must stay exact even when dithered.
TEST(GifWriter, DitheredTransparencyCoversAsMuchAsTheAlphaAsks) {
    QTemporaryDir dir;
    const struct {
        int alpha;
        bool dithered;
        double low, high;
    } cases[] = {{64, false, 0, 0},  {64, true, 0.2, 0.3}, {128, true, 0.45, 0.55}, {200, true, 0.73, 0.83},
                 {200, false, 1, 1}, {255, true, 1, 1},    {0, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + (c.dithered ? " dithered" : " cut"));
        QImage frame(64, 64, QImage::Format_ARGB32);
        frame.fill(qRgba(200, 40, 90, c.alpha));
        GifAnimation animation{{frame}, 5, false, c.dithered};
        const QString path = dir.filePath("soft.gif");
        // The file name is reused by every case, so carrying on after a failed write could measure
        // the previous case's picture.
        ASSERT_TRUE(writeGif(animation, path));
        const double share = opaqueShare(path);
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

// Builds the animation twice and compares whole files, which also catches differences that decode
// to the same pixels, such as another palette order.
TEST(GifWriter, SameInputGivesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeGif(sampleAnimation(), dir.filePath("a.gif")));
    ASSERT_TRUE(writeGif(sampleAnimation(), dir.filePath("b.gif")));
    QFile a(dir.filePath("a.gif")), b(dir.filePath("b.gif"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(GifWriter, RefusesAnEmptyAnimationAndAnUnwritablePath) {
    QTemporaryDir dir;
    EXPECT_FALSE(writeGif(GifAnimation{}, dir.filePath("empty.gif")));
    // A refusal must leave nothing behind that could be taken for a picture.
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.gif")));
    // The folders do not exist, and the writer is expected to fail rather than create them.
    EXPECT_FALSE(writeGif(sampleAnimation(), dir.filePath("missing/folder/x.gif")));
}

} // namespace
