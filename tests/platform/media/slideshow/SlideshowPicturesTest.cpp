#include "platform/media/slideshow/SlideshowPictures.h"
#include "platform/media/FFmpegOwners.h"

#include <QPainter>
#include <array>
#include <gtest/gtest.h>

namespace {
constexpr int side = 64;

Image solid(QRgb colour, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return Image{picture, QImageIOHandler::TransformationNone, size};
}

// What play() handed over: each picture's frame count, its centre's luma and its corners' luma.
struct Shown {
    int64_t frames;
    int centreLuma;
    std::array<int, 4> cornerLuma;
};

Result<std::vector<Shown>> play(SlideshowPictures& pictures, int cancelAfter = -1) {
    std::vector<Shown> shown;
    const Done done = pictures.play(
        [&](const AVFrame& picture, int64_t frames) -> Done {
            EXPECT_EQ(picture.format, AV_PIX_FMT_YUV420P);
            EXPECT_EQ(picture.width, side);
            const auto luma = [&](int x, int y) { return int(picture.data[0][y * picture.linesize[0] + x]); };
            shown.push_back({frames,
                             luma(side / 2, side / 2),
                             {luma(0, 0), luma(side - 1, 0), luma(0, side - 1), luma(side - 1, side - 1)}});
            return {};
        },
        [&] { return cancelAfter >= 0 && int(shown.size()) >= cancelAfter; });
    if (!done) return failure(done.error());
    return shown;
}
} // namespace

TEST(SlideshowPictures, HoldsEachPhotoOnceAndBlendsFrameByFrame) {
    // Black, white, black again (the white one not square: its centre is cut and scaled).
    const SlideshowTimeline timeline(3, 2.0, 1.0, 10);
    SlideshowPictures pictures({solid(qRgb(0, 0, 0), {80, 80}), solid(qRgb(255, 255, 255), {300, 200}),
                                solid(qRgb(0, 0, 0), {side, side})},
                               {28, 28}, timeline, side);
    const Result<std::vector<Shown>> shown = play(pictures);
    ASSERT_TRUE(shown.ok()) << shown.error().toStdString();
    ASSERT_EQ(shown->size(), 3u + 2u * 10u) << "three holds, two transitions of ten frames";
    int64_t frames = 0;
    for (const Shown& s : *shown)
        frames += s.frames;
    EXPECT_EQ(frames, timeline.totalFrames());
    const std::vector<Shown>& s = *shown;
    EXPECT_EQ(s[0].frames, 20);
    EXPECT_EQ(s[0].centreLuma, 16);
    EXPECT_EQ(s[11].frames, 20);
    EXPECT_EQ(s[11].centreLuma, 235);
    EXPECT_EQ(s[22].centreLuma, 16);
    // The fade climbs from black to white, then falls back.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(s[size_t(i)].frames, 1);
        EXPECT_GT(s[size_t(i + 1)].centreLuma, s[size_t(i)].centreLuma) << i;
        EXPECT_LT(s[size_t(i + 12)].centreLuma, s[size_t(i + 11)].centreLuma) << i;
    }
}

TEST(SlideshowPictures, StopsWhenCancelledOrWhenTheReceiverFails) {
    const SlideshowTimeline timeline(2, 1.0, 1.0, 10);
    SlideshowPictures pictures({solid(qRgb(10, 20, 30), {side, side}), solid(qRgb(200, 0, 0), {side, side})},
                               {1}, timeline, side);
    const Result<std::vector<Shown>> cancelled = play(pictures, 4);
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(cancelled.error(), "Cancelled");

    int calls = 0;
    const Done failed = pictures.play(
        [&](const AVFrame&, int64_t) -> Done { return ++calls == 3 ? failure("disk full") : Done{}; },
        [] { return false; });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "disk full");
    EXPECT_EQ(calls, 3) << "nothing is shown after a failure";
}

TEST(SlideshowPictures, KeepsExactlyTheCentredSquareOfAPhotoInEveryPixelFormat) {
    // A green square between red margins: the movie picture is green up to its corners.
    const struct {
        QImage::Format format;
        QSize size;
    } cases[] = {
        {QImage::Format_RGB32, {side, 3 * side}},      // tall, already the movie's side
        {QImage::Format_RGB888, {3 * side, 2 * side}}, // wide, three bytes a pixel, scaled down
        {QImage::Format_Indexed8, {side + 20, side}},  // colours in a table
        {QImage::Format_RGBX8888, {side, side + 6}},
    };
    for (const auto& c : cases) {
        QImage photo(c.size, QImage::Format_RGB32);
        photo.fill(qRgb(255, 0, 0));
        const int cut = std::min(c.size.width(), c.size.height());
        QPainter(&photo).fillRect((c.size.width() - cut) / 2, (c.size.height() - cut) / 2, cut, cut,
                                  QColor(0, 255, 0));
        const Image image{photo.convertToFormat(c.format), QImageIOHandler::TransformationNone, c.size};
        SlideshowPictures pictures({image}, {}, SlideshowTimeline(1, 1.0, 1.0, 10), side);
        const Result<std::vector<Shown>> shown = play(pictures);
        ASSERT_TRUE(shown.ok()) << shown.error().toStdString();
        ASSERT_EQ(shown->size(), 1u);
        for (int corner : shown->front().cornerLuma)
            EXPECT_EQ(corner, 173) << "format " << c.format << ", " << c.size.width() << " x "
                                   << c.size.height();
    }
}
