#include "platform/media/slideshow/SlideshowPictures.h"
#include "platform/media/FFmpegOwners.h"

#include <gtest/gtest.h>

namespace {
constexpr int side = 64;

Image solid(QRgb colour, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return Image{picture, QImageIOHandler::TransformationNone, size};
}

// What play() handed over: each picture's frame count and its centre's luma.
struct Shown {
    int64_t frames;
    int centreLuma;
};

Result<std::vector<Shown>> play(SlideshowPictures& pictures, int cancelAfter = -1) {
    std::vector<Shown> shown;
    const Done done = pictures.play(
        [&](const AVFrame& picture, int64_t frames) -> Done {
            EXPECT_EQ(picture.format, AV_PIX_FMT_YUV420P);
            EXPECT_EQ(picture.width, side);
            shown.push_back({frames, picture.data[0][side / 2 * picture.linesize[0] + side / 2]});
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
