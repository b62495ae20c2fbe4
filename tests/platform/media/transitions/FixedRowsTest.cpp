// The fixed-point row samplers against Picture::at (the float bilinear sample every kernel used), on
// every vector path the processor offers: positions inside, between and far outside the picture, NaN,
// row tails that are not a multiple of the vector width, and a picture one pixel wide.
#include "platform/media/transitions/FixedRows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using transitions::AxisSpan;
using transitions::Picture;
using transitions::SimdPath;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Fixed-point rounding stays within a few hundredths of a level; a wrong span or channel is off by far more.
constexpr double kTolerance = 0.1;

// The same size gives the same bytes on each call, so a failure can be repeated. All four channels
// are random, alpha included, because the samplers are compared on four channels. Only the 4 *
// width pixel bytes of a row are written.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    uint32_t state = 12345;
    for (int j = 0; j < height; ++j)
        for (int k = 0; k < 4 * width; ++k) {
            // The unsigned product wraps modulo 2^32, which is well defined. The byte is taken
            // from the top because the low bits of such a generator repeat quickly: with an odd
            // factor and an odd increment the lowest bit merely alternates.
            state = state * 1664525u + 1013904223u;
            image.scanLine(j)[k] = uint8_t(state >> 24);
        }
    return image;
}

// Hands over a raw pointer into the image's own pixels with its stride, so the image has to
// outlive the use of the picture. The callers keep both in one scope.
Picture pictureOf(const QImage& image) {
    return Picture({image.constBits(), image.width(), image.height(), int(image.bytesPerLine())});
}

std::vector<SimdPath> paths() {
    // Baseline comes first and is always tested; Avx2 joins only when simdPath() reports it, so no
    // test asks for instructions the processor cannot run.
    std::vector<SimdPath> all{SimdPath::Baseline};
    if (transitions::simdPath() == SimdPath::Avx2) all.push_back(SimdPath::Avx2);
    return all;
}

// Largest channel difference, in levels, between texels and float samples.
double largestError(const std::vector<int16_t>& texels, const std::vector<transitions::Color>& want) {
    // Texels hold 128 steps per level and float colours run from 0 to 1, so both are brought to
    // levels: a texel of 32640 is 32640 / 128 = 255, as is a float of 1.0. The loop runs over
    // want, so texels must hold four values for each of its entries.
    double largest = 0;
    for (std::size_t i = 0; i < want.size(); ++i)
        for (int c = 0; c < 4; ++c)
            largest =
                std::max(largest, std::abs(texels[4 * i + std::size_t(c)] / 128.0 - want[i][c] * 255.0));
    return largest;
}

// Continuous column positions across and beyond a picture `width` wide: 21 of them (a tail of 5
// after two vectors of eight).
std::vector<float> columnsAcross(int width) {
    // The last column's centre is at width - 1. For width 37 the list has 36, 35.5 and 36.3 at
    // that edge; for width 1 last is 0, so even 0.25 lies past the only column.
    const float last = float(width - 1);
    return {0.f,   0.25f, 0.5f,         last,   last - 0.5f, last + 0.3f, -0.7f,
            -1.f,  -40.f, 1e9f,         kNaN,   1.75f,       last / 2,    last / 3 + 0.1f,
            -1e9f, 2.5f,  last - 1.25f, 0.999f, 3.f,         last * 0.9f, 1.5f};
}

} // namespace

TEST(FixedRows, PointSamplesMatchTheFloatSamples) {
    for (const QSize size : {QSize(37, 23), QSize(2, 5), QSize(1, 4)}) {
        const QImage image = noise(size.width(), size.height());
        const Picture picture = pictureOf(image);
        const std::vector<float> columns = columnsAcross(size.width());
        std::vector<float> rows(columns.size());
        for (std::size_t k = 0; k < rows.size(); ++k)
            rows[k] = columns[(k * 7) % columns.size()] * float(size.height()) / float(size.width());
        // The float samples do not depend on the vector path, so they are computed once per
        // picture and compared with each path's output.
        std::vector<transitions::Color> want;
        for (std::size_t k = 0; k < columns.size(); ++k)
            want.push_back(picture.at(picture.columnSpan(columns[k]), picture.rowSpan(rows[k])));
        for (SimdPath path : paths()) {
            std::vector<int16_t> got(4 * columns.size());
            // Takes the raw float positions, so finding the spans, reading the neighbours and
            // blending them are all checked by this one call.
            transitions::sampleRowFixed(picture, columns.data(), rows.data(), int(columns.size()), got.data(),
                                        path);
            EXPECT_LE(largestError(got, want), kTolerance)
                << size.width() << " x " << size.height() << ", " << transitions::simdPathName(path);
        }
    }
}

// Rows visited in runs and with jumps back and forth, as threads take them; the cursor must only
// carry samples over to the row right below.
TEST(FixedRows, ShiftedRowsMatchTheFloatSamplesInAnyRowOrder) {
    // The one-column picture is six rows tall so that row 5, the largest number written out in the
    // visiting order below, still lies inside it.
    for (const QSize size : {QSize(37, 23), QSize(1, 6)}) {
        const QImage image = noise(size.width(), size.height());
        const Picture picture = pictureOf(image);
        const std::vector<float> columns = columnsAcross(size.width());
        std::vector<float> shifts(columns.size());
        // Each column gets its own shift, from -4.1 at k = 0 to 3.3 at k = 20, so neighbouring
        // positions read different rows. The NaN column gets a NaN shift as well.
        for (std::size_t k = 0; k < shifts.size(); ++k)
            shifts[k] = std::isnan(columns[k]) ? kNaN : 0.37f * float(k) - 4.1f;
        // Entries 3 and 4 have ordinary columns (last and last - 0.5), so here only the row is far
        // out of range, once below the picture and once above it.
        shifts[3] = 1e9f;
        shifts[4] = -1e9f;
        const transitions::ShiftedRowSampler sampler(picture, columns.data(), shifts.data(),
                                                     int(columns.size()));
        for (SimdPath path : paths()) {
            // A new cursor for each path, so that nothing sampled by one path is carried into the
            // other; the sampler itself is shared.
            transitions::ShiftedRowSampler::Cursor cursor;
            // The steps from 0 to 3 and the final one from 1 to 2 go to the row right below, where
            // samples may be reused. The others skip a row, go back or jump, and there a cursor
            // that still reused its samples would give the wrong row.
            for (int j : {0, 1, 2, 3, 5, 4, 3, size.height() - 1, 1, 2}) {
                std::vector<transitions::Color> want;
                for (std::size_t k = 0; k < columns.size(); ++k)
                    want.push_back(
                        picture.at(picture.columnSpan(columns[k]), picture.rowSpan(float(j) + shifts[k])));
                std::vector<int16_t> got(4 * columns.size());
                sampler.sample(j, cursor, got.data(), path);
                EXPECT_LE(largestError(got, want), kTolerance)
                    << "row " << j << ", " << size.width() << " wide, " << transitions::simdPathName(path);
            }
        }
    }
}

// Splits the bilinear sample into its two directions: sampleRowsBetween blends two picture rows
// into one row of texels, then sampleTexelRow blends neighbouring columns of that row. The outcome
// has to equal the float sample that does both at once.
TEST(FixedRows, RowsSampledBetweenThenAcrossMatchTheFloatSamples) {
    for (const QSize size : {QSize(37, 23), QSize(1, 6)}) {
        const QImage image = noise(size.width(), size.height());
        const Picture picture = pictureOf(image);
        const std::vector<float> columns = columnsAcross(size.width());
        // The column pairs depend on the picture and the columns but not on the row, so one set
        // serves all rows and paths.
        const transitions::ColumnPairs pairs(picture, columns.data(), int(columns.size()));
        for (SimdPath path : paths())
            for (float row : {0.f, 2.4f, -3.f, float(size.height()) - 1.2f, 1e6f, kNaN}) {
                // The same span goes to the fixed-point and the float side, so a difference comes
                // from the blending and not from how the row was located.
                const AxisSpan rows = picture.rowSpan(row);
                // The two buffers differ in length: between holds one texel for each picture
                // column, got one for each sampled position.
                std::vector<int16_t> between(4 * std::size_t(size.width())), got(4 * columns.size());
                transitions::sampleRowsBetween(picture, rows, between.data(), path);
                transitions::sampleTexelRow(between.data(), pairs, int(columns.size()), got.data(), path);
                std::vector<transitions::Color> want;
                for (float column : columns)
                    want.push_back(picture.at(picture.columnSpan(column), rows));
                EXPECT_LE(largestError(got, want), kTolerance)
                    << "row " << row << ", " << size.width() << " wide, " << transitions::simdPathName(path);
            }
    }
}

TEST(FixedRows, MixesFollowTheirWeights) {
    // Five pixels of four channels, so a pixel is left over after groups of two or four.
    // Full-range values face zeros in both directions, which makes the differences as large as
    // plus and minus 32640.
    const std::vector<int16_t> a{0,  32640, 1000, 128, 77,  5000, 32640, 0, 9, 10,
                                 11, 12,    300,  200, 100, 0,    1,     2, 3, 4};
    const std::vector<int16_t> b{32640, 0, 1000, 256, 30000, 0,   0, 32640, 12, 11,
                                 10,    9, 0,    100, 200,   300, 4, 3,     2,  1};
    // One weight per pixel: all of a, all of b, a quarter, and about 0.3 and 0.7 (9830 / 32768 and
    // 22937 / 32768).
    const std::vector<int32_t> weights{0, transitions::kWeightOne, transitions::kWeightOne / 4, 9830, 22937};
    for (SimdPath path : paths()) {
        std::vector<int16_t> uniform(a.size()), perPixel(a.size());
        transitions::mixTexels(a.data(), b.data(), 9830, 5, uniform.data(), path);
        transitions::mixTexels(a.data(), b.data(), weights.data(), 5, perPixel.data(), path);
        for (std::size_t k = 0; k < a.size(); ++k) {
            const double t = weights[k / 4] / 32768.0;
            // For k = 12 the weight is 9830, so 300 mixed with 0 should give about 300 - 0.3 * 300
            // = 210. The allowance of 1.5 is in texel units, little more than a hundredth of a
            // level.
            EXPECT_NEAR(perPixel[k], a[k] + t * (b[k] - a[k]), 1.5)
                << k << ", " << transitions::simdPathName(path);
            EXPECT_NEAR(uniform[k], a[k] + 0.3 * (b[k] - a[k]), 1.5)
                << k << ", " << transitions::simdPathName(path);
        }
    }
}

// Rounds to the nearest level, clamps, and makes every pixel opaque, tail included.
TEST(FixedRows, StoredTexelsAreRoundedOpaqueBytes) {
    // Halves round up: 63 gives 0 and 64 gives 1, 12863 gives 100 and 12864 gives 101. Out of
    // range, -300 becomes 0 and 32767, which would round to 256, becomes 255. Every fourth value
    // is alpha and is stored as 255 whatever it was, here 0, 5, -1, 512 and 1024.
    const std::vector<int16_t> texels{-300,  63, 64,  0,   32767, 32640, 191, 5,   12800, 12863,
                                      12864, -1, 128, 256, 384,   512,   640, 768, 896,   1024};
    const std::vector<uint8_t> want{0,   0,   1, 255, 255, 255, 1, 255, 100, 100,
                                    101, 255, 1, 2,   3,   255, 5, 6,   7,   255};
    std::vector<uint8_t> got(texels.size());
    transitions::storeTexels(texels.data(), 5, got.data());
    EXPECT_EQ(got, want);
}

// Weight 0 copies a pixel of the first picture and full weight one of the second, working inwards
// from both ends until a weight in between is met. Copied pixels get alpha 255 instead of their
// own.
TEST(FixedRows, PlainEndsAreCopiedFromTheirPicture) {
    const std::vector<uint8_t> from{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::vector<uint8_t> to{101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                  111, 112, 113, 114, 115, 116, 117, 118, 119, 120};
    const int32_t one = transitions::kWeightOne;
    const struct {
        std::vector<int32_t> weights;
        // The half-open range of pixels still to be mixed. Weights 0, 0, 7, one, one leave just
        // pixel 2, hence 2 and 3; with no weight in between both are 5. For 5, 0, 0, 0, 6 the
        // range is the whole row, and the zeros inside it are not copied.
        int first, second;
        std::vector<uint8_t> out; // 0 where left alone
    } cases[] = {
        {{0, 0, 7, one, one}, 2, 3, {1, 2, 3,   255, 5,   6,   7,   255, 0,   0,
                                     0, 0, 113, 114, 115, 255, 117, 118, 119, 255}},
        {{one, 0, one, 0, one}, 5, 5, {101, 102, 103, 255, 5,  6,   7,   255, 109, 110,
                                       111, 255, 13,  14,  15, 255, 117, 118, 119, 255}},
        {{5, 0, 0, 0, 6}, 0, 5, std::vector<uint8_t>(20, 0)},
    };
    for (const auto& c : cases) {
        // Neither input contains a 0, so a 0 left in the output proves that the byte was not
        // written.
        std::vector<uint8_t> out(20, 0);
        const auto [first, second] =
            transitions::copyPlainEnds(from.data(), to.data(), c.weights.data(), 5, out.data());
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(out, c.out);
    }
}
