/*
 * Checks caption drawing by painting text into transparent pictures and measuring the pixels that
 * result. Tests call render(), then reduce the picture to an ink rectangle with extent() or to a
 * number with countIf(), using small colour predicates. Expectations are mostly tolerances or
 * comparisons between two renders rather than stored pictures. At scale 1 a point is a pixel,
 * which lets offsets in points be compared with pixel positions.
 */
#include "platform/ui/CaptionDrawing.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Room around the box, so that ink leaving it shows up as pixels instead of being cut off at the
// picture's edge.
constexpr double margin = 20;
const QSizeF box(300, 120);

CaptionStyle plainStyle() {
    CaptionStyle style;
    style.font = Fonts::fontWithName("Helvetica Neue", 30).value();
    return style;
}

// The caption drawn in a box `margin` points inside a transparent picture, at `scale` pixels per point.
QImage render(const QString& text, const CaptionStyle& style, double scale = 1, QSizeF size = box) {
    // With the default box this is 340 by 160 pixels at scale 1 and 1020 by 480 at scale 3.
    QImage image(((size + QSizeF(2 * margin, 2 * margin)) * scale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that the caption is laid out in points whatever the scale.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CaptionDrawing::draw(painter, QRectF(QPointF(margin, margin), size), text, style);
    return image;
}

// The bounds (in pixels) of the pixels for which `keep` holds.
template <typename Keep> QRect extent(const QImage& image, Keep keep) {
    // Starts null, and uniting with a null rectangle yields the other one. If no pixel matches,
    // the result stays empty.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}
int countIf(const QImage& image, auto keep) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += keep(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
bool opaque(QColor c) {
    return c.alpha() == 255;
}
bool drawn(QColor c) {
    return c.alpha() > 0;
}
bool reddish(QColor c) {
    return c.alpha() > 200 && c.red() > 180 && c.green() < 90 && c.blue() < 90;
}
} // namespace

TEST(CaptionDrawing, TextStaysInItsBoxAndFollowsTheAlignment) {
    struct Case {
        Qt::Alignment alignment;
        double expectedLeft,
            expectedRight; // where the ink starts and ends, points from the picture's left; <0: free
    } cases[] = {
        {Qt::AlignLeft, margin, -1},
        {Qt::AlignRight, -1, margin + box.width()},
    };
    for (const Case& c : cases) {
        CaptionStyle style = plainStyle();
        style.alignment = c.alignment;
        const QRect ink = extent(render("Mia", style), drawn);
        ASSERT_FALSE(ink.isEmpty());
        // One point of slack on each side allows for soft edge pixels.
        EXPECT_TRUE(QRectF(QPointF(margin, margin), box).adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(ink.left(), c.expectedLeft, 4);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(ink.right(), c.expectedRight, 4);
        }
    }
    // The alignment is left at its default, so this also pins that default to the centre.
    CaptionStyle centred = plainStyle();
    const QRect ink = extent(render("Mia", centred), drawn);
    EXPECT_NEAR(ink.center().x(), margin + box.width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), margin + box.height() / 2, 6) << "centred vertically";
}

TEST(CaptionDrawing, EachStylePartShowsOnlyWhenSet) {
    const CaptionStyle plain = plainStyle();
    const QImage plainImage = render("Happy", plain);
    const QRect plainInk = extent(plainImage, drawn);

    CaptionStyle stroked = plain;
    stroked.strokeColor = Qt::red;
    stroked.strokeWidth = -8;
    // The plain caption has no reddish pixel, so the count in the next check can only come from
    // the stroke.
    EXPECT_EQ(countIf(plainImage, reddish), 0);
    EXPECT_GT(countIf(render("Happy", stroked), reddish), 100) << "a red outline around white letters";

    CaptionStyle shadowed = plain;
    shadowed.shadowOffset = QPointF(5, 5);
    shadowed.shadowOpacity = 1;
    const QImage shadowImage = render("Happy", shadowed);
    const QRect shadowInk = extent(shadowImage, drawn);
    // The shadow is moved by 5 points, so at scale 1 the ink must reach at least 5 pixels further
    // each way.
    EXPECT_GE(shadowInk.right(), plainInk.right() + 5);
    EXPECT_GE(shadowInk.bottom(), plainInk.bottom() + 5);
    // Just right of the last letter, where only the shadow can reach.
    auto shadowPixels = [&](const QImage& image) {
        // The column 3 pixels past the plain ink is empty without a shadow but within the shadow's
        // 5-pixel shift. The 8 extra rows cover the shift downwards.
        int n = 0;
        for (int y = plainInk.top(); y <= plainInk.bottom() + 8; ++y)
            n += image.pixelColor(plainInk.right() + 3, y).alpha() > 20 ? 1 : 0;
        return n;
    };
    EXPECT_GT(shadowPixels(shadowImage), 3);
    EXPECT_EQ(shadowPixels(plainImage), 0);

    CaptionStyle background = plain;
    background.backgroundColor = QColor(0, 0, 255, 128);
    const QImage backgroundImage = render("Happy", background);
    // A point 2 pixels inside the box's corner, far from the centred text, so it shows the
    // background colour alone.
    const QColor corner = backgroundImage.pixelColor(int(margin) + 2, int(margin) + 2);
    EXPECT_EQ(corner.blue(), 255);
    EXPECT_NEAR(corner.alpha(), 128, 2);
    EXPECT_EQ(plainImage.pixelColor(int(margin) + 2, int(margin) + 2).alpha(), 0);

    CaptionStyle faded = plain;
    faded.opacity = 0.5;
    // Half of 255 is 127.5, so fully covered letter pixels land near 128 and none may stay opaque.
    const QImage fadedImage = render("Happy", faded);
    EXPECT_EQ(countIf(fadedImage, opaque), 0);
    EXPECT_GT(countIf(fadedImage, [](QColor c) { return std::abs(c.alpha() - 128) <= 2; }), 100);
}

TEST(CaptionDrawing, SpacingWidensLettersAndLines) {
    const CaptionStyle plain = plainStyle();
    CaptionStyle letters = plain;
    letters.letterSpacing = 6;
    // Five letters have four gaps, so 6 points each add about 24; the check asks for more than 20.
    EXPECT_GT(extent(render("Party", letters), drawn).width(),
              extent(render("Party", plain), drawn).width() + 20);

    CaptionStyle lines = plain;
    lines.lineSpacing = 15;
    const QString twoLines = "Happy\nbirthday";
    // Two lines have one gap between them, so the 15 points count once.
    EXPECT_NEAR(extent(render(twoLines, lines), drawn).height(),
                extent(render(twoLines, plain), drawn).height() + 15, 1.5);
}

TEST(CaptionDrawing, MeasuresWrappedHeightAndShrinksTextThatDoesNotFit) {
    const QFont font = Fonts::fontWithName("Helvetica Neue", 30).value();
    // A width of 1000 keeps the text on one line; the width of 120 further down forces a second.
    const double oneLine = CaptionDrawing::measureTextHeight("Happy birthday", font, 1000);
    EXPECT_GT(oneLine, 30);
    EXPECT_LT(oneLine, 50);
    EXPECT_NEAR(CaptionDrawing::measureTextHeight("Happy birthday", font, 120), 2 * oneLine, 2) << "wraps";

    CaptionStyle style = plainStyle();
    EXPECT_DOUBLE_EQ(CaptionDrawing::fittedPointSize("Mia", style, box), 30) << "never grown";
    // Height is the limit here: a line at 30 points is over 30 high, so two cannot fit in 40 and
    // the size has to drop.
    const double shrunk =
        CaptionDrawing::fittedPointSize("Happy birthday to the best sister", style, QSizeF(300, 40));
    EXPECT_LT(shrunk, 30);
    EXPECT_GT(shrunk, 5);
    const QRect ink = extent(render("Happy birthday to the best sister", style, 1, QSizeF(300, 40)), drawn);
    EXPECT_LE(ink.height(), 42) << "the shrunk text fits the box";
}

// A caption painted at scale 3 is drawn at that resolution, not enlarged from a
// point-sized picture: its soft edge stays one pixel wide.
TEST(CaptionDrawing, PaintsSharplyAtScaleThree) {
    CaptionStyle style = plainStyle();
    style.strokeColor = Qt::black;
    style.strokeWidth = -4;
    // Soft pixels per opaque pixel. Tripling the scale gives nine times the opaque pixels but only
    // about three times the edge pixels when drawn sharply; enlarging a small picture widens the
    // edge too, so its ratio stays high.
    auto softness = [&](const QImage& image) {
        const int full = countIf(image, opaque);
        const int partial = countIf(image, [](QColor c) { return c.alpha() > 0 && c.alpha() < 255; });
        return double(partial) / full;
    };
    const QImage sharp = render("Happy birthday", style, 3);
    const QImage enlarged = render("Happy birthday", style, 1)
                                .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(softness(sharp), softness(enlarged) / 2);

    CaptionLabel label;
    label.setTextBoxGeometry(QRect(0, 0, 300, 60));
    label.setText("Happy birthday");
    label.setStyle(style);
    // Three pixels per point, matching the ratio set next, so the label is judged by the same
    // measure as the direct drawing.
    QImage grabbed(label.size() * 3, QImage::Format_ARGB32_Premultiplied);
    grabbed.setDevicePixelRatio(3);
    grabbed.fill(Qt::transparent);
    label.render(&grabbed);
    EXPECT_LT(softness(grabbed), softness(enlarged) / 2) << "the label paints at the device's scale";
}
