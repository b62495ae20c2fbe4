/*
 * Checks the transition renderer on two generated 64 × 64 pictures, which the fixture builds anew
 * for each test. The tests move from coarse to fine: the table of codes, exact end frames, opaque
 * and mutually different middle frames, then single pixels whose source is known. The linear blur
 * is compared with an independent calculation made directly from its definition. The remaining
 * tests cover rejected arguments, padded rows and simultaneous callers, partly through the
 * raw-buffer call render instead of renderImage.
 */
#include "platform/media/transitions/Transitions.h"

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using transitions::allEffectCodes;
using transitions::renderImage;

namespace {

// The picture formulas and the spot table depend on 64: 4 * i ends at 252 and 60 + 3 * j at 249,
// so channels stay within 0–255. A larger size would produce invalid colours.
constexpr int kSize = 64;

// Two small structured pictures: gradients with a checkerboard, and crossing waves.
QImage firstPhoto() {
    QImage image(kSize, kSize, QImage::Format_RGBA8888);
    // The blue channel switches between 40 and 200 in squares of 8 pixels, so a shifted or
    // mirrored picture differs from the original even where the gradients are close.
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i)
            image.setPixelColor(i, j, QColor(4 * i, 4 * j, ((i / 8 + j / 8) % 2) ? 200 : 40));
    return image;
}

// Red falls from left to right, opposite to the first picture, and green stays within 8–248. The
// wave depends on i + j, so it runs along the diagonal.
QImage secondPhoto() {
    QImage image(kSize, kSize, QImage::Format_RGBA8888);
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i)
            image.setPixelColor(i, j,
                                QColor(255 - 4 * i, int(128 + 120 * std::sin((i + j) / 6.0)), 60 + 3 * j));
    return image;
}

// Pixels where some channel differs by more than a rounding step.
int differingPixels(const QImage& a, const QImage& b) {
    // Both images must have the same size, because b is read at a's coordinates. Alpha is left out
    // of the comparison; a channel difference of 2 is ignored and 3 counts.
    int count = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) {
            const QColor x = a.pixelColor(i, j), y = b.pixelColor(i, j);
            if (std::abs(x.red() - y.red()) > 2 || std::abs(x.green() - y.green()) > 2 ||
                std::abs(x.blue() - y.blue()) > 2)
                ++count;
        }
    return count;
}

bool opaque(const QImage& image) {
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i)
            if (image.pixelColor(i, j).alpha() != 255) return false;
    return true;
}

// Where each effect is visibly mid-way: most at 0.5; by then Circle and Circle Crop show only
// their background, the old picture has just bounced out of the frame and the Doom strips have
// all fallen.
double midProgress(int code) {
    // Lookup goes through find, so codes outside the map fall back to 0.5 without being inserted.
    // Effect 2 needs its own value because |cos(3π · 0.5)| is 0, which puts the old picture's edge
    // at the bottom.
    static const std::map<int, double> special = {{2, 0.3}, {8, 0.35}, {9, 0.2}, {23, 0.25}};
    const auto found = special.find(code);
    return found == special.end() ? 0.5 : found->second;
}

class TransitionsTest : public ::testing::Test {
  protected:
    const QImage from = firstPhoto();
    const QImage to = secondPhoto();
};

TEST_F(TransitionsTest, CodeTableHasFortyOneEffectsWithoutEleven) {
    const auto& codes = allEffectCodes();
    // The range 0–41 has 42 numbers, so 41 distinct codes with these ends and no 11 can only be
    // 0–10 and 12–41.
    const std::set<int> unique(codes.begin(), codes.end());
    EXPECT_EQ(unique.size(), 41u);
    EXPECT_EQ(*unique.begin(), 0);
    EXPECT_EQ(*unique.rbegin(), 41);
    EXPECT_EQ(unique.count(11), 0u);
    // The loop goes one step past both ends, so -1 and 42 must be reported as unknown, as must the
    // gap at 11.
    for (int code = -1; code <= 42; ++code)
        EXPECT_EQ(transitions::isKnownEffect(code), unique.count(code) == 1) << code;
}

TEST_F(TransitionsTest, EndsAreExactlyThePhotos) {
    // QImage equality allows no rounding step here, so an effect must reproduce its input bytes at
    // 0 and 1, not merely come close.
    for (int code : allEffectCodes()) {
        EXPECT_EQ(renderImage(code, from, to, 0.0), from) << "effect " << code;
        EXPECT_EQ(renderImage(code, from, to, 1.0), to) << "effect " << code;
    }
}

TEST_F(TransitionsTest, EveryMiddleFrameIsOpaqueAndItsOwn) {
    // Integer division gives 4096 / 100 = 40 pixels, about one percent of the frame.
    const int enough = kSize * kSize / 100;
    std::map<int, QImage> middles;
    for (int code : allEffectCodes()) {
        if (code == 0) continue; // a hard cut has no middle; checked below
        const QImage middle = renderImage(code, from, to, midProgress(code));
        EXPECT_TRUE(opaque(middle)) << "effect " << code;
        EXPECT_GE(differingPixels(middle, from), enough)
            << "effect " << code << " still shows the first photo";
        EXPECT_GE(differingPixels(middle, to), enough)
            << "effect " << code << " already shows the second photo";
        // Comparing with the middles gathered so far covers each pair of effects once and catches
        // two codes that draw the same thing. The new frame is stored only afterwards, or it would
        // be compared with itself.
        for (const auto& [other, otherMiddle] : middles)
            EXPECT_GE(differingPixels(middle, otherMiddle), enough) << "effects " << other << " and " << code;
        middles[code] = middle;
    }
}

TEST_F(TransitionsTest, NoneCutsAtTheMiddle) {
    EXPECT_EQ(renderImage(0, from, to, 0.49), from);
    EXPECT_EQ(renderImage(0, from, to, 0.5), to);
}

// Documented behaviour that a wrong sign or axis would break. Pixel (i, j) counts from the top-left.
TEST_F(TransitionsTest, SpotChecks) {
    enum Source { From, To, Background };
    struct Spot {
        const char* what;
        int code;
        double progress;
        int i, j;
        Source source;
        int si, sj; // source pixel, or grey level for the background
    };
    // Expected positions follow from the motion. Directional at 0.25 has moved 16 of 64 rows, so
    // output row 0 shows row 48 of the new picture and output row 32 shows row 16 of the old one.
    // LeftRight at 0.5 has its left edge at column 32, so column 48 shows column 16.
    const Spot spots[] = {
        {"Angular sweeps from 12 o'clock towards 9: upper left first", 1, 0.25, 16, 16, To, 16, 16},
        {"Angular: upper right still old", 1, 0.25, 47, 16, From, 47, 16},
        {"Angular: lower left still old", 1, 0.25, 16, 47, From, 16, 47},
        {"BowTie H: right triangle starts at once", 3, 0.05, 63, 32, To, 63, 32},
        {"BowTie H: left triangle waits", 3, 0.05, 0, 32, From, 0, 32},
        {"Circle: old picture kept at the centre", 8, 0.3, 32, 32, From, 32, 32},
        {"Circle: dark grey outside", 8, 0.3, 0, 0, Background, 26, 0},
        {"Circle: new picture grows from the centre", 8, 0.7, 32, 32, To, 32, 32},
        {"Circle: not yet in the corner", 8, 0.7, 63, 63, Background, 26, 0},
        {"Leaf: centre inside", 7, 0.5, 32, 32, To, 32, 32},
        {"Leaf: corner outside", 7, 0.5, 0, 63, From, 0, 63},
        {"Heart: grows around (0.5, 0.4)", 33, 0.2, 32, 38, To, 32, 38},
        {"Heart: top corner outside", 33, 0.2, 0, 0, From, 0, 0},
        {"Directional: new picture enters from the top", 18, 0.25, 10, 0, To, 10, 48},
        {"Directional: old picture pushed down", 18, 0.25, 10, 32, From, 10, 16},
        {"Wipe: bottom right untouched", 21, 0.3, 63, 63, From, 63, 63},
        {"LeftRight: new picture slides in from the right", 37, 0.5, 48, 32, To, 16, 32},
        {"Bounce: old top edge at half height at p = 1/3", 2, 1.0 / 3, 20, 63, From, 20, 31},
        {"Luma: the spiral's order runs with the angle", 39, 0.45, 32, 32, To, 32, 32},
        {"Luma: the opposite side comes late", 39, 0.45, 31, 31, From, 31, 31},
        {"Melt: runs from the top right corner", 40, 0.5, 63, 0, To, 63, 0},
    };
    for (const Spot& spot : spots) {
        const QColor got = renderImage(spot.code, from, to, spot.progress).pixelColor(spot.i, spot.j);
        // For a background spot, si is used as the grey level of all three channels and sj is
        // unused.
        const QColor want = spot.source == From ? from.pixelColor(spot.si, spot.sj)
                            : spot.source == To ? to.pixelColor(spot.si, spot.sj)
                                                : QColor(spot.si, spot.si, spot.si);
        EXPECT_LE(std::abs(got.red() - want.red()), 1) << spot.what;
        EXPECT_LE(std::abs(got.green() - want.green()), 1) << spot.what;
        EXPECT_LE(std::abs(got.blue() - want.blue()), 1) << spot.what;
    }
}

// Bilinear, clamp-to-edge sample at uv (origin bottom-left), straight from the definition.
double referenceSample(const QImage& image, double u, double v, int channel) {
    // Pixel centres lie at half steps, so u = 0.5 / 64 gives x = 0 exactly. The 1 - v turns the
    // upward axis into rows counted from the top.
    const double x = u * image.width() - 0.5, y = (1 - v) * image.height() - 0.5;
    // Coordinates can be negative near an edge: u = 0 gives x = -0.5, and floor yields x0 = -1
    // with fx = 0.5. A plain cast would give 0 and a negative fraction.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        const QColor c =
            image.pixelColor(std::clamp(i, 0, image.width() - 1), std::clamp(j, 0, image.height() - 1));
        return (channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue()) / 255.0;
    };
    const double top = at(x0, y0) + fx * (at(x0 + 1, y0) - at(x0, y0));
    const double bottom = at(x0, y0 + 1) + fx * (at(x0 + 1, y0 + 1) - at(x0, y0 + 1));
    return top + fy * (bottom - top);
}

// The separable blur must equal the plain 6 × 6 tap average of both pictures.
TEST_F(TransitionsTest, LinearBlurMatchesTheFullTapGrid) {
    // At p = 0.3 the radius is 0.1 * (0.5 - 0.2) = 0.03, or 1.92 pixels, so most taps fall between
    // pixels and the interpolation is tested too.
    const double p = 0.3, radius = 0.1 * (0.5 - std::abs(0.5 - p));
    const QImage got = renderImage(38, from, to, p);
    int worst = 0;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i)
            for (int channel = 0; channel < 3; ++channel) {
                const double x = (i + 0.5) / kSize, y = 1 - (j + 0.5) / kSize;
                double sumFrom = 0, sumTo = 0;
                for (int k = 0; k < 6; ++k)
                    for (int l = 0; l < 6; ++l) {
                        // The offsets run from -1/2 to +1/3 of the radius, not symmetrically, so a
                        // flipped axis shifts the result.
                        const double u = x + radius * (k / 6.0 - 0.5), v = y + radius * (l / 6.0 - 0.5);
                        sumFrom += referenceSample(from, u, v, channel);
                        sumTo += referenceSample(to, u, v, channel);
                    }
                // Blending the two sums equals blending every tap, since both steps are linear; 36
                // is the number of taps.
                const double want = (sumFrom + p * (sumTo - sumFrom)) / 36 * 255;
                const QColor c = got.pixelColor(i, j);
                const int value = channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue();
                // Adding 0.5 before the cast rounds the error to the nearest integer, so the limit
                // of 1 below accepts errors under 1.5 levels.
                worst = std::max(worst, int(std::abs(value - want) + 0.5));
            }
    EXPECT_LE(worst, 1);
}

TEST_F(TransitionsTest, RejectsBadRequests) {
    EXPECT_THROW(renderImage(11, from, to, 0.5), std::invalid_argument);
    EXPECT_THROW(renderImage(42, from, to, 0.5), std::invalid_argument);
    EXPECT_THROW(renderImage(-1, from, to, 0.5), std::invalid_argument);
    // NaN compares false with everything, so a check written as p < 0 || p > 1 would let it
    // through.
    EXPECT_THROW(renderImage(28, from, to, std::nan("")), std::invalid_argument);
    EXPECT_THROW(renderImage(28, from, to.copy(0, 0, 32, 32), 0.5), std::invalid_argument);
    // The deep copy is shared with no other image, so bits() does not detach and the output really
    // is the same memory as the first input.
    QImage inPlace = from.copy();
    EXPECT_THROW(transitions::render(16, {inPlace.constBits(), kSize, kSize, int(inPlace.bytesPerLine())},
                                     {to.constBits(), kSize, kSize, int(to.bytesPerLine())}, 0.5,
                                     {inPlace.bits(), kSize, kSize, int(inPlace.bytesPerLine())}),
                 std::invalid_argument);
}

// Rows with padding: only the pixels are written, and the result matches the packed render.
TEST_F(TransitionsTest, HonoursTheRowStride) {
    // Rows take 256 bytes of pixels plus 12 of padding, 268 in total. The buffer is filled with 7
    // so that a stray write into the padding shows up.
    const int stride = kSize * 4 + 12;
    std::vector<uint8_t> buffer(std::size_t(stride) * kSize, 7);
    transitions::render(16, {from.constBits(), kSize, kSize, int(from.bytesPerLine())},
                        {to.constBits(), kSize, kSize, int(to.bytesPerLine())}, 0.4,
                        {buffer.data(), kSize, kSize, stride});
    const QImage packed = renderImage(16, from, to, 0.4);
    for (int j = 0; j < kSize; ++j) {
        EXPECT_EQ(std::memcmp(buffer.data() + j * stride, packed.constScanLine(j), kSize * 4), 0)
            << "row " << j;
        for (int k = kSize * 4; k < stride; ++k)
            EXPECT_EQ(buffer[std::size_t(j * stride + k)], 7) << "padding of row " << j;
    }
}

// Several threads rendering at once take turns in the shared pool and get the same frames.
TEST_F(TransitionsTest, ConcurrentCallersGetTheSameFrames) {
    const std::vector<int> codes = {16, 35, 38, 22, 39};
    std::vector<QImage> expected;
    // The expected frames are rendered before any thread starts, so they come from undisturbed
    // calls.
    for (int code : codes)
        expected.push_back(renderImage(code, from, to, 0.45));
    // Each thread increments only its own element, so no lock is needed. The counts are read after
    // all joins, and the assertions stay on the main thread.
    std::vector<int> mismatches(3, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round)
                for (std::size_t k = 0; k < codes.size(); ++k)
                    if (renderImage(codes[k], from, to, 0.45) != expected[k]) ++mismatches[t];
        });
    for (auto& thread : threads)
        thread.join();
    for (int count : mismatches)
        EXPECT_EQ(count, 0);
}

} // namespace
