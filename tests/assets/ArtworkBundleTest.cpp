// Every picture of the artwork bundle that the catalogues and screens name
// resolves, has the promised size and format, and is transparent where it is
// laid over something.
#include "platform/foundation/Bundle.h"

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Counting starts at 1 and includes the last number: numbered("Bday", 3) gives Bday1, Bday2,
// Bday3.
QStringList numbered(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// Transparent demands an alpha channel, a clear top-left corner and some clear pixels, though not
// only clear ones. Opaque demands that no sampled pixel is fully clear.
enum class Ground { Transparent, Opaque };

// One row of the expectations: the pictures named in it share format, size and ground, so a
// picture that differs in one of these needs a row of its own.
struct ArtworkGroup {
    const char* label;
    QStringList names;
    const char* format; // "png" or "jpeg"
    QSize size;         // exact size; empty when only the long side is fixed
    // Compared only when size is empty. Rows with an exact size repeat their longer side here, as
    // 2436 for 1125 x 2436.
    int longSide;
    Ground ground;
};

// 26 + 13 + 29 + 20 + 20 + 18 = 126 names, used by the size, duplicate and margin tests alike.
const QStringList stickers = numbered("Bday", 26) + numbered("Cards", 13) + numbered("crackers", 29) +
                             numbered("Love", 20) + numbered("quotes", 20) + numbered("summer", 18);
const QStringList menuIcons = {"slideshowBtn", "frames", "theme", "music", "filter", "sticker", "text"};

// A menu icon's highlighted twin has the same name with "1" added, as frames and frames1, so the
// seven icons make a group of fourteen names.
std::vector<ArtworkGroup> groups() {
    QStringList highlighted;
    for (const QString& icon : menuIcons)
        highlighted << icon + "1";
    // The {} given as the stickers' size is a default QSize, which isEmpty() reports as empty;
    // that selects the check of the long side alone.
    return {
        {"stickers", stickers, "png", {}, 512, Ground::Transparent},
        {"sticker categories",
         {"bdayThumbs", "cardThumb", "crackerThumb", "loveThumb", "quoteThumb", "summerThumb"},
         "png",
         {240, 240},
         240,
         Ground::Transparent},
        {"menu icons", menuIcons + highlighted, "png", {120, 120}, 120, Ground::Transparent},
        {"play buttons", {"playBtn", "pauseBtn"}, "png", {150, 150}, 150, Ground::Transparent},
        {"slider thumb", {"thumbCircle"}, "png", {84, 84}, 84, Ground::Transparent},
        {"sticker handles", {"Close", "Rotate", "Flip"}, "png", {90, 90}, 90, Ground::Transparent},
        {"song row icon", {"playIcon"}, "png", {120, 120}, 120, Ground::Transparent},
        {"music tiles",
         {"My Music", "Birthday", "Acoustic", "Cinematic", "Electronica", "Pop", "Urban"},
         "png",
         {1170, 570},
         1170,
         Ground::Opaque},
        {"home background", {"homebg"}, "png", {1125, 2001}, 2001, Ground::Opaque},
        {"tall home background", {"homebgX"}, "png", {1125, 2436}, 2436, Ground::Opaque},
        {"sample photos", numbered("sample", 6), "jpeg", {2000, 1500}, 2000, Ground::Opaque},
    };
}

// Counts fully clear pixels on every second row and column, about a quarter of the picture: 120 x
// 120 gives 60 x 60 = 3600 samples. Callers that compare the result with an area must divide that
// area by 4.
int transparentPixels(const QImage& image) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); y += 2)
        for (int x = 0; x < argb.width(); x += 2)
            count += qAlpha(argb.pixel(x, y)) == 0;
    return count;
}

// Fraction of the icon's drawn pixels whose colour is close to `colour`.
double shareOfColour(const QImage& image, const QColor& colour) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0, matching = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            QRgb p = argb.pixel(x, y);
            // Leaves out soft edges, whose pixels are only partly covered, from both counts.
            if (qAlpha(p) < 250) continue;
            ++drawn;
            // The three channel differences are added up and must stay below 30. Against (84, 37,
            // 222), the pixel (90, 45, 215) differs by 6 + 8 + 7 = 21 and matches; (100, 50, 210)
            // differs by 16 + 13 + 12 = 41 and does not.
            matching += std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                            std::abs(qBlue(p) - colour.blue()) <
                        30;
        }
    }
    // A picture without drawn pixels gives 0 instead of a division by zero, so it fails the share
    // checks.
    return drawn ? double(matching) / drawn : 0;
}

// Standard deviation of the grey values on every seventh row and column. The picture must not be
// empty, or n stays 0.
double luminanceSpread(const QImage& image) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            double l = qGray(image.pixel(x, y));
            sum += l;
            squares += l * l;
            ++n;
        }
    }
    // Mean of the squares minus square of the mean: samples half 0 and half 100 give 5000 - 2500,
    // so a spread of 50; a flat colour gives 0.
    double mean = sum / n;
    return std::sqrt(squares / n - mean * mean);
}

} // namespace

TEST(ArtworkBundle, EveryNameResolvesToAPictureOfThePromisedSizeAndGround) {
    for (const ArtworkGroup& group : groups()) {
        for (const QString& name : group.names) {
            SCOPED_TRACE(std::string(group.label) + ": " + name.toStdString());
            // The file suffix is jpg, while Qt calls the format jpeg, hence the two spellings.
            Url url = Bundle::urlForResource(name, QString(group.format) == "jpeg" ? "jpg" : "png");
            // A fatal check returns from the whole test, so the names after a missing one are not
            // looked at in that run.
            ASSERT_FALSE(url.isEmpty());
            QImageReader reader(url.path());
            EXPECT_EQ(reader.format(), QByteArray(group.format));
            QImage image = Bundle::imageNamed(name);
            ASSERT_FALSE(image.isNull());
            if (group.size.isEmpty()) {
                EXPECT_EQ(std::max(image.width(), image.height()), group.longSide);
                // Rules out slivers: with a long side of 512 the short side must exceed 512 / 5 =
                // 102.
                EXPECT_GT(std::min(image.width(), image.height()), group.longSide / 5);
            } else {
                EXPECT_EQ(image.size(), group.size);
            }
            if (group.ground == Ground::Transparent) {
                EXPECT_TRUE(image.hasAlphaChannel());
                EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a corner should be see-through";
                EXPECT_GT(transparentPixels(image), 0);
                // The area over 4 is the number of samples when both sides are even, so a wholly
                // clear 240 x 240 picture counts 14400 and is not less than 57600 / 4.
                EXPECT_LT(transparentPixels(image), image.width() * image.height() / 4)
                    << "the picture should not be empty";
            } else {
                EXPECT_EQ(transparentPixels(image), 0);
            }
        }
    }
}

TEST(ArtworkBundle, MenuIconsAreLightAndTheirHighlightedTwinsUseTheHighlightColour) {
    const QColor highlight(84, 37, 222);
    for (const QString& name : menuIcons) {
        SCOPED_TRACE(name.toStdString());
        QImage normal = Bundle::imageNamed(name), highlighted = Bundle::imageNamed(name + "1");
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(highlighted.isNull());
        EXPECT_GT(shareOfColour(normal, Qt::white), 0.8);
        EXPECT_GT(shareOfColour(highlighted, highlight), 0.8);
        // Compares the number of clear samples, not their places.
        EXPECT_EQ(transparentPixels(normal), transparentPixels(highlighted)) << "same shape in both states";
    }
}

TEST(ArtworkBundle, StickersAreDistinctPictures) {
    QSet<QByteArray> seen;
    for (const QString& name : stickers) {
        // Scaling to one common size makes the byte strings comparable: 32 x 32 pixels of 4 bytes
        // are 4096 bytes, with no padding between rows.
        QImage image = Bundle::imageNamed(name).scaled(32, 32).convertToFormat(QImage::Format_ARGB32);
        // This constructor copies the pixels, so the set's entries outlive the image.
        QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(pixels)) << name.toStdString() << " repeats another sticker";
        seen.insert(pixels);
    }
}

// The width of the fully see-through band along the picture's edge: how far
// the nearest drawn pixel (any alpha) stays from the border.
int clearMargin(const QImage& image) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Starts at the largest possible margin, which is also the answer for a wholly clear picture:
    // 512 x 300 gives 150.
    int margin = std::min(argb.width(), argb.height()) / 2;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) == 0) continue;
            // Takes the distance to the nearest of the four sides: in a 512 x 512 picture a drawn
            // pixel at (5, 40) has 5, 40, 506 and 471, so the margin drops to 5 at most.
            margin = std::min({margin, x, y, argb.width() - 1 - x, argb.height() - 1 - y});
        }
    }
    return margin;
}

TEST(ArtworkBundle, StickersFitTheirCanvasWithAMargin) {
    // a sticker touching its border shows a straight cut once it is laid over a photo
    for (const QString& name : stickers) {
        QImage image = Bundle::imageNamed(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // A margin of 4 means that the four outermost rows and columns on each side are clear.
        EXPECT_GE(clearMargin(image), 4) << name.toStdString() << " is cut by its canvas";
    }
}

TEST(ArtworkBundle, SamplePhotosAreScenesNotFlatColours) {
    for (const QString& name : numbered("sample", 6)) {
        SCOPED_TRACE(name.toStdString());
        QImage image = Bundle::imageNamed(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(luminanceSpread(image), 25.0);
        QSet<QRgb> colours;
        // Keeps the upper four bits of each channel and drops alpha, so nearly equal tones count
        // once. A 2000 x 1500 photo gives 154 x 116 = 17864 samples, of which more than 100 must
        // differ after this rounding.
        for (int y = 0; y < image.height(); y += 13)
            for (int x = 0; x < image.width(); x += 13)
                colours.insert(image.pixel(x, y) & 0xf0f0f0);
        EXPECT_GT(colours.size(), 100);
    }
}
