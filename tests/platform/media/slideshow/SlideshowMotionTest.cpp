// Moving pictures: every frame is a picture of its own, the window zooms in on even photos and out
// on odd ones, and the motion is even from frame to frame: the shift between consecutive frames,
// measured by image registration, never jumps (no step larger than twice its neighbours').
#include "platform/media/slideshow/SlideshowMotion.h"
#include "platform/media/FFmpegOwners.h"
#include "platform/media/slideshow/SlideshowPictures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr int side = 1080;

// A smooth, non-repeating grey texture (so that registration finds one best shift).
Image textured(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double v = 128 + 50 * std::sin(x / 13.0 + y / 29.0) + 40 * std::sin(y / 17.0 - x / 41.0) +
                             20 * std::sin(x * y / 9000.0);
            const int g = std::clamp(int(v), 0, 255);
            row[x] = qRgb(g, g, g);
        }
    }
    return Image{picture, QImageIOHandler::TransformationNone, size};
}

using Luma = std::vector<uint8_t>;

// Every frame's luma plane, one entry per frame.
std::vector<Luma> playAll(SlideshowPictures& pictures) {
    std::vector<Luma> frames;
    const Done done = pictures.play(
        [&](const AVFrame& picture, int64_t count) -> Done {
            EXPECT_EQ(count, 1) << "a moving picture lasts one frame";
            Luma plane(size_t(side) * side);
            for (int y = 0; y < side; ++y)
                std::copy_n(picture.data[0] + y * picture.linesize[0], side, plane.data() + size_t(y) * side);
            frames.push_back(std::move(plane));
            return {};
        },
        [] { return false; });
    EXPECT_TRUE(done) << done.error().toStdString();
    return frames;
}

// The shift of the patch of `a` at (x, y) in `b`, to a tenth of a pixel or better: the integer shift
// with the least squared difference, refined by a parabola through its neighbours.
QPointF shiftOf(const Luma& a, const Luma& b, int x, int y) {
    constexpr int half = 40, reach = 4;
    const auto cost = [&](int dx, int dy) {
        double sum = 0;
        for (int j = -half; j < half; ++j)
            for (int i = -half; i < half; ++i) {
                const double d = double(a[size_t(y + j) * side + size_t(x + i)]) -
                                 double(b[size_t(y + j + dy) * side + size_t(x + i + dx)]);
                sum += d * d;
            }
        return sum;
    };
    int bx = 0, by = 0;
    double best = cost(0, 0);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (const double c = cost(dx, dy); c < best) {
                best = c;
                bx = dx;
                by = dy;
            }
    const auto refine = [](double minus, double centre, double plus) {
        const double curve = minus - 2 * centre + plus;
        return curve > 0 ? 0.5 * (minus - plus) / curve : 0.0;
    };
    return {bx + refine(cost(bx - 1, by), best, cost(bx + 1, by)),
            by + refine(cost(bx, by - 1), best, cost(bx, by + 1))};
}

} // namespace

TEST(SlideshowMotion, PathsZoomTowardTheFocusInsideTheSquare) {
    const QRectF square(0, 200, 1080, 1080);
    const SlideshowMotion::Path in = SlideshowMotion::path({1080, 1440}, square, {100, 300}, true);
    EXPECT_EQ(in.at(0), square);
    EXPECT_NEAR(in.at(1).width(), 1080 / 1.1, 1e-9);
    EXPECT_EQ(in.at(1).topLeft(), square.topLeft()) << "the focus near the corner: the window stays inside";
    const SlideshowMotion::Path out = SlideshowMotion::path({1080, 1440}, square, {540, 740}, false);
    EXPECT_EQ(out.at(1), square);
    EXPECT_NEAR(out.at(0).center().x(), 540, 1e-9);
    EXPECT_NEAR(out.at(0.5).width(), (1080 + 1080 / 1.1) / 2, 1e-9);
}

TEST(SlideshowMotion, EveryFrameMovesEvenlyWithNoStep) {
    // Two photos: 2 s holds around a 1 s transition at 30 fps; the first zooms in toward a focus
    // below its centre (the window drifts as it narrows), the second zooms out.
    const SlideshowTimeline timeline(2, 2.0, 1.0, 30);
    SlideshowPictures pictures({textured({1440, 1080}), textured({1080, 1440})}, {0}, timeline, side);
    pictures.setMotion({QPointF(0.49, 0.52), QPointF(0.5, 0.5)});
    const std::vector<Luma> frames = playAll(pictures);
    ASSERT_EQ(frames.size(), size_t(timeline.totalFrames()));

    // The first photo's hold (frames 0 … 59): a patch right of the focus moves right as it zooms in.
    std::vector<double> steps;
    for (size_t f = 0; f + 1 < 60; ++f) {
        const QPointF shift = shiftOf(frames[f], frames[f + 1], 800, 540);
        steps.push_back(std::hypot(shift.x(), shift.y()));
        EXPECT_GT(shift.x(), 0) << "frame " << f;
    }
    for (size_t i = 1; i + 1 < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0.1) << "frame " << i << " stands still";
        EXPECT_LE(steps[i], 2 * std::min(steps[i - 1], steps[i + 1]) + 1e-9)
            << "frame " << i << ": " << steps[i - 1] << ", " << steps[i] << ", " << steps[i + 1];
    }
    // The second photo zooms out: during its hold a patch right of the centre moves left.
    const QPointF back = shiftOf(frames[100], frames[101], 800, 540);
    EXPECT_LT(back.x(), 0);
}
