// Each transition thumbnail shows its own effect: it is unlike every moment of
// a plain cross-fade between the two sample scenes (but the one of the
// cross-fade itself), and unlike every other thumbnail.
#include "Backdrops.h"
#include "ResourceFolder.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Images are numbered from 1 to this count, and every loop below relies on all of them being
// present.
constexpr int thumbnails = 40;
constexpr int plainFade = 27; // "Fade" is the cross-fade itself

// Brings every picture to one size and pixel format, because difference() reads both images at the
// same coordinates. The aspect ratio is ignored so that the result is 196 x 196 whatever the
// source's shape.
QImage small(const QImage& image) {
    return image.scaled(196, 196, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Mean channel difference, 0...255.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Three channels per pixel: black against white adds 765 for each pixel, which the division
    // turns into 255.
    return sum / (3.0 * a.width() * a.height());
}

std::vector<QImage> crossFade() {
    const QImage from = backdrops::sunsetBeach(196), to = backdrops::birthdayCake(196);
    std::vector<QImage> moments;
    // Both ends count, so there are 41 moments: step 0 is `from` alone, step 20 an even mix, step
    // 40 `to` at full opacity.
    for (int step = 0; step <= 40; ++step) {
        QImage blend = from.convertToFormat(QImage::Format_RGB32);
        QPainter p(&blend);
        p.setOpacity(step / 40.0);
        p.drawImage(0, 0, to);
        p.end();
        moments.push_back(small(blend));
    }
    return moments;
}

std::vector<QImage> thumbnailImages() {
    std::vector<QImage> images;
    // File numbers start at 1 and indices at 0, so trans1.png lands at index 0.
    for (int i = 1; i <= thumbnails; ++i)
        images.push_back(small(resourceImage(QString("trans%1.png").arg(i))));
    return images;
}

TEST(TransitionThumbnails, EachShowsMoreThanACrossFade) {
    const std::vector<QImage> fades = crossFade();
    const std::vector<QImage> thumbs = thumbnailImages();
    for (int i = 0; i < thumbnails; ++i) {
        // `i` is an index, so this skips index 26, which holds trans27.png.
        if (i + 1 == plainFade) continue;
        // 255 is the largest mean difference there can be, so the first fade can only lower it or
        // leave it.
        double nearest = 255;
        for (const QImage& fade : fades)
            nearest = std::min(nearest, difference(thumbs[size_t(i)], fade));
        EXPECT_GT(nearest, 5.0) << "trans" << i + 1 << " looks like a plain cross-fade";
    }
}

TEST(TransitionThumbnails, NoTwoLookAlike) {
    const std::vector<QImage> thumbs = thumbnailImages();
    // `j` starts after `i`, so no image meets itself and each pair is compared once: 780 pairs for
    // 40 images.
    for (int i = 0; i < thumbnails; ++i)
        for (int j = i + 1; j < thumbnails; ++j)
            EXPECT_GT(difference(thumbs[size_t(i)], thumbs[size_t(j)]), 5.0)
                << "trans" << i + 1 << " and trans" << j + 1;
}

} // namespace
