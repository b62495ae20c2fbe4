// The filter lookup images: "BD1" leaves colours as they are and every look is
// its own. Lookups here follow the documented layout independently of the
// generator: blue picks the 64 x 64 tile row-major, red runs along x, green along y.
#include "Backdrops.h"
#include "ResourceFolder.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Trilinear lookup of one colour, as a filter would apply it.
QRgb lookUp(const QImage& lut, QRgb color) {
    // Scales each channel from 0...255 to a position among the 64 levels 0...63. Most colours fall
    // between two levels, so 128 becomes about 31.6.
    const double position[3] = {qRed(color) * 63 / 255.0, qGreen(color) * 63 / 255.0,
                                qBlue(color) * 63 / 255.0};
    double result[3] = {0, 0, 0};
    // The colour lies in a small cube of eight neighbouring cells. Each bit of corner picks the
    // lower or upper level on one axis, in the order red, green, blue, and the eight weights add
    // up to 1.
    for (int corner = 0; corner < 8; ++corner) {
        int level[3];
        double weight = 1;
        for (int axis = 0; axis < 3; ++axis) {
            // Capped at 62 so that low + 1 is still a valid level. A channel of 255 sits at
            // position 63, which gives low 62 and fraction 1, putting the whole weight on level
            // 63.
            int low = std::min(int(position[axis]), 62);
            double fraction = position[axis] - low;
            bool high = corner >> axis & 1;
            level[axis] = low + high;
            weight *= high ? fraction : 1 - fraction;
        }
        // Eight tiles make a row: blue level 10 is column 2 of row 1, so with red 5 and green 7
        // the cell is at (133, 71). The image must be 512 x 512 for every level to fall inside it.
        QRgb cell = lut.pixel((level[2] % 8) * 64 + level[0], (level[2] / 8) * 64 + level[1]);
        result[0] += weight * qRed(cell), result[1] += weight * qGreen(cell),
            result[2] += weight * qBlue(cell);
    }
    // Rounded rather than cut off, since truncation would darken the result and use up the small
    // tolerance of the identity test.
    return qRgb(int(std::lround(result[0])), int(std::lround(result[1])), int(std::lround(result[2])));
}

// The sample scenes the looks are judged on: a sunset beach and a party table.
QImage samplePicture() {
    // Starts with undefined pixels; the two 64 pixel scenes side by side are meant to cover the
    // full 128 x 64.
    QImage picture(128, 64, QImage::Format_RGB32);
    QPainter p(&picture);
    p.drawImage(0, 0, backdrops::sunsetBeach(64));
    p.drawImage(64, 0, backdrops::birthdayCake(64));
    return picture;
}

// Applies the table to each pixel on its own, so what two results differ by comes from their
// tables alone.
QImage graded(const QImage& lut, const QImage& picture) {
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.setPixel(x, y, lookUp(lut, picture.pixel(x, y)));
    return out;
}

// Mean difference per channel, 0...255.
double meanDifference(const QImage& a, const QImage& b) {
    // Walks the first image's size and reads the same positions in the second, so both must have
    // equal dimensions and must not be empty.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Judges the looks by what they do to a picture, where EveryLookIsDistinct compares the tables
// themselves. A table can differ in colours that a picture hardly contains, so passing there does
// not imply passing here.
TEST(LookupImages, EveryLookVisiblyChangesTheSamplePictureAndNoTwoLookAlike) {
    const QImage picture = samplePicture();
    std::vector<QImage> looks;
    for (int i = 1; i <= 32; ++i) {
        QImage lut = resourceImage(QString("BD%1.png").arg(i)).convertToFormat(QImage::Format_RGB32);
        // A picture that failed to load is null and has size 0 x 0, so this stops a missing file
        // as well as one of the wrong size.
        ASSERT_EQ(lut.size(), QSize(512, 512)) << i;
        looks.push_back(graded(lut, picture));
    }
    const double visible = 10;
    EXPECT_LT(meanDifference(looks[0], picture), 1.0) << "BD1 leaves the picture as it is";
    // Index i holds look number i + 1, so starting at 1 leaves out BD1, which has just been
    // required to change almost nothing.
    for (size_t i = 1; i < looks.size(); ++i)
        EXPECT_GT(meanDifference(looks[i], picture), visible) << "BD" << i + 1 << " barely shows";
    // Each of the 465 pairs among BD2 to BD32 is compared once. Pairs with BD1 are left out
    // because its result is nearly the picture itself, which the loop above already covers.
    for (size_t i = 1; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(meanDifference(looks[i], looks[j]), visible) << "BD" << i + 1 << " and BD" << j + 1;
}

TEST(LookupImages, IdentityMapsEveryColourToItself) {
    const QImage identity = resourceImage("BD1.png");
    ASSERT_FALSE(identity.isNull());
    int worst = 0;
    // Steps of 15 reach both 0 and 255 exactly, giving 18 values per channel and 5832 colours.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                QRgb out = lookUp(identity, qRgb(r, g, b));
                worst = std::max(
                    {worst, std::abs(qRed(out) - r), std::abs(qGreen(out) - g), std::abs(qBlue(out) - b)});
            }
    // Adds the ends, their neighbours and the middle, which the grid mostly misses. The value 254
    // lands at about 62.75, inside the last pair of levels, and the three channels move
    // differently so that mixed-up axes would show.
    for (int v : {0, 1, 127, 128, 254, 255}) {
        QRgb out = lookUp(identity, qRgb(v, 255 - v, v / 2));
        worst = std::max({worst, std::abs(qRed(out) - v), std::abs(qGreen(out) - (255 - v)),
                          std::abs(qBlue(out) - v / 2)});
    }
    // One step of slack is needed because cells hold whole numbers: level 1 stands for 255 / 63,
    // about 4.05, but can only be stored as 4.
    EXPECT_LE(worst, 1);
}

TEST(LookupImages, EveryLookIsDistinct) {
    std::vector<QImage> luts;
    for (int i = 1; i <= 32; ++i) {
        luts.push_back(resourceImage(QString("BD%1.png").arg(i)).convertToFormat(QImage::Format_RGB32));
        ASSERT_EQ(luts.back().size(), QSize(512, 512)) << i;
    }
    // Mean channel difference over a sparse grid of cells; near-copies would score close to zero.
    auto difference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        int samples = 0;
        // A step of 9 shares no factor with the tile size of 64, so the 57 columns fall on 57
        // different red levels and the 57 rows on as many green ones, instead of hitting the same
        // few in each tile.
        for (int y = 3; y < 512; y += 9)
            for (int x = 5; x < 512; x += 9, ++samples) {
                QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * samples);
    };
    // Includes BD1 this time, making 496 pairs. The limit is lower than for graded pictures, as it
    // only has to tell a separate table from a near-copy.
    for (size_t i = 0; i < luts.size(); ++i)
        for (size_t j = i + 1; j < luts.size(); ++j)
            EXPECT_GT(difference(luts[i], luts[j]), 3.0) << "BD" << i + 1 << " and BD" << j + 1;
}

} // namespace
