// Every overlay resource that the catalogues name exists at its promised size,
// theme animations loop over a transparent background and frames leave the
// middle of the movie clear.
#include "ResourceFolder.h"

#include <QImageReader>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A resource and the side of the square, in pixels, that it must fill.
struct Expected {
    QString file;
    int size;
};

// Counts from 1 without padding, so ("BD", 32, "png") gives BD1.png to BD32.png. A count of 0
// gives an empty list.
QStringList numbered(const QString& stem, int count, const QString& extension) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString("%1%2.%3").arg(stem).arg(i).arg(extension);
    return names;
}

// Lists 183 files with their sizes. A resource added to a numbered series is checked only once its
// count here is raised.
std::vector<Expected> expectedResources() {
    std::vector<Expected> all;
    auto add = [&all](const QStringList& files, int size) {
        for (const QString& file : files)
            all.push_back({file, size});
    };
    add(numbered("frame", 33, "png"), 1080);
    add(numbered("frameThumb", 33, "png"), 196);
    // Written out because the names follow no pattern: the large files and their small
    // counterparts are spelled differently, as in Coffetti.gif and Confetti1.gif, and must match
    // the files exactly.
    add({"Rain.gif", "Coffetti.gif", "Comic.gif", "Cracker.gif", "Pixel polly.gif", "Snowfall.gif"}, 1080);
    add({"Rain1.gif", "Confetti1.gif", "Comic1.gif", "Cracker1.gif", "polly1.gif", "Snowfall1.gif"}, 196);
    add({"None.png"}, 196);
    // The side follows from the lookup layout of 8 x 8 tiles of 64 pixels.
    add(numbered("BD", 32, "png"), 512);
    add(numbered("glitter", 16, "png"), 1080);
    add(numbered("glitterThumbs", 16, "png"), 196);
    add(numbered("trans", 40, "png"), 196);
    return all;
}

TEST(OverlayResources, EveryNameResolvesAtItsSize) {
    for (const Expected& expected : expectedResources()) {
        // Asks the reader for the size instead of loading an image, which for formats that state
        // it up front avoids decoding every large picture.
        QImageReader reader(resourcePath(expected.file));
        ASSERT_TRUE(reader.canRead()) << qPrintable(expected.file);
        EXPECT_EQ(reader.size(), QSize(expected.size, expected.size)) << qPrintable(expected.file);
    }
}

// Uses the width for both directions, so it expects a square frame; a lower one would be read
// outside its rows. Only alpha 0 counts as transparent.
int transparentCorners(const QImage& frame) {
    const int last = frame.width() - 1;
    int count = 0;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        count += qAlpha(frame.pixel(corner)) == 0;
    return count;
}

// Counts fully clear pixels only; a faint one counts as drawn. The frame must not be empty, or the
// division has no meaningful result.
double transparentShare(const QImage& frame) {
    int64_t clear = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            clear += qAlpha(frame.pixel(x, y)) == 0;
    return double(clear) / (double(frame.width()) * frame.height());
}

TEST(OverlayResources, ThemesAreAnimatedOverATransparentBackground) {
    for (const char* name : {"Rain", "Coffetti", "Comic", "Cracker", "Pixel polly", "Snowfall"}) {
        SCOPED_TRACE(name);
        QImageReader reader(resourcePath(QString(name) + ".gif"));
        ASSERT_GT(reader.imageCount(), 1);
        EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
        const int count = reader.imageCount();
        QList<QImage> frames;
        // Reads each frame in turn, so all of them are proven to decode, but keeps only numbers 0,
        // 7, 14 and so on. At 1080 x 1080 a kept frame takes over 4 MB, and the pixel checks are
        // slow.
        for (int i = 0; i < count; ++i) {
            QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(frame.isNull()) << i;
            if (i % 7 == 0) frames.push_back(frame);
        }
        for (const QImage& frame : frames) {
            // A falling particle may cross one corner, never most of them.
            EXPECT_GE(transparentCorners(frame), 3);
            // At least this much of the movie must show through, so the particles may cover less
            // than two fifths of it.
            EXPECT_GT(transparentShare(frame), 0.6);
        }
        // Compares frame 0 with the last one kept. With fewer than eight frames these are the same
        // picture and the check fails, so a theme needs at least eight.
        EXPECT_NE(frames.first(), frames.last()) << "the animation moves";
    }
}

TEST(OverlayResources, FramesHaveAClearMiddleAndAVisibleBorder) {
    for (int i = 1; i <= 33; ++i) {
        SCOPED_TRACE(i);
        const QImage frame =
            resourceImage(QString("frame%1.png").arg(i)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(frame.size(), QSize(1080, 1080));
        int visibleMiddle = 0;
        // Samples a 320 pixel square around the centre at every fourth pixel, 6400 points in all.
        // Even the faintest alpha counts, so a soft shadow reaching this far fails.
        for (int y = 380; y < 700; y += 4)
            for (int x = 380; x < 700; x += 4)
                visibleMiddle += qAlpha(frame.pixel(x, y)) > 0;
        EXPECT_EQ(visibleMiddle, 0) << "the middle of the movie stays clear";
        int border = 0, opaqueBorder = 0;
        for (int y = 0; y < 1080; y += 3)
            for (int x = 0; x < 1080; x += 3) {
                // Skips the inner 840 pixel square and leaves a band 120 pixels wide along the
                // edges. What lies between this band and the middle square is not tested, so
                // decoration may reach inwards there.
                if (x >= 120 && x < 960 && y >= 120 && y < 960) continue;
                ++border;
                // Alpha of 160 or more, about 63 %, counts as clearly visible, so a border that is
                // only a faint tint does not pass.
                opaqueBorder += qAlpha(frame.pixel(x, y)) >= 160;
            }
        // The band holds 51200 sampled points, of which more than 2560 must be visible. The low
        // share lets a frame with sparse decoration pass while an empty one fails.
        EXPECT_GT(double(opaqueBorder) / border, 0.05) << "the border carries the decoration";
    }
}

} // namespace
