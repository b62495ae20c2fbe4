/*
 * Lays caption text out as glyph outlines and paints them with an optional background, outline and
 * blurred shadow. Measuring, fitting and drawing all go through layOut, so the size that
 * fittedPointSize finds holds for what draw paints. draw picks the size, centres the outlines
 * vertically in the box and paints from back to front: shadow, background, letters, outline.
 */
#include "platform/ui/CaptionDrawing.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace CaptionDrawing {
namespace {

// Captions are sized in view points, one point per logical pixel; Qt's point
// sizes follow the screen's dots per inch, so the font is resized to match.
QFont inViewPoints(QFont font) {
    const double wanted = font.pointSizeF();
    const double pixels = QRawFont::fromFont(font).pixelSize();
    // At 96 dots per inch a 12 point font measures 16 pixels; 12 * 12 / 16 gives 9 points, which
    // come out as 12 pixels. A font set by pixel size reports no positive point size and is left
    // as it is.
    if (wanted > 0 && pixels > 0) font.setPointSizeF(wanted * wanted / pixels);
    return font;
}

struct LaidOutText {
    QPainterPath glyphs; // top left of the first line at (0, 0)
    double height = 0;
    double widest = 0;
};

LaidOutText layOut(const QString& text, QFont font, double width, double letterSpacing, double lineSpacing,
                   Qt::Alignment alignment) {
    font = inViewPoints(font);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QString lines = text;
    // QTextLayout breaks a line at the separator character, not at a newline.
    lines.replace('\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    LaidOutText laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.lineNumber() > 0) laid.height += lineSpacing;
        // The width the text itself takes up, which places the line: 120 in a width of 200 starts
        // at 80 when right-aligned and at 40 when centred.
        const double natural = line.naturalTextWidth();
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = width - natural;
        else if (alignment & Qt::AlignHCenter)
            x = (width - natural) / 2;
        line.setPosition(QPointF(x, laid.height));
        laid.height += line.height();
        laid.widest = std::max(laid.widest, natural);
    }
    layout.endLayout();

    // Glyph outlines are filled by winding, as a font rasteriser fills them: where two contours of a
    // letter overlap (a stroke across an L), even-odd filling would cut a hole.
    laid.glyphs.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            laid.glyphs.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    return laid;
}

bool fits(const LaidOutText& laid, QSizeF box) {
    // Half a unit of tolerance, so tiny layout differences do not shrink text that fills its box.
    constexpr double slack = 0.5;
    return laid.height <= box.height() + slack && laid.widest <= box.width() + slack;
}

// Spreads each pixel's alpha over its neighbours: three box passes each way
// come close to a Gaussian blur.
void blurAlpha(QImage& alpha, int radius) {
    if (radius < 1) return;
    const int w = alpha.width(), h = alpha.height();
    std::vector<int> line(size_t(std::max(w, h)));
    // Blurs one row or column in place; `at` returns a reference to a pixel, so the same code
    // serves both directions. Each round copies the line first, because the window still needs old
    // values after their pixels are overwritten.
    auto pass = [&](int length, auto at) {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < length; ++i)
                line[size_t(i)] = at(i);
            int sum = 0;
            // The sum covers 2 * radius + 1 samples, with the edge pixel repeated beyond either
            // end.
            for (int i = -radius; i <= radius; ++i)
                sum += line[size_t(std::clamp(i, 0, length - 1))];
            for (int i = 0; i < length; ++i) {
                at(i) = uchar(sum / (2 * radius + 1));
                // Slides the window by one: with radius 2, going from pixel 0 to 1 adds sample 3
                // and drops sample 0, which stood in for -2.
                sum += line[size_t(std::min(i + radius + 1, length - 1))];
                sum -= line[size_t(std::max(i - radius, 0))];
            }
        }
    };
    for (int y = 0; y < h; ++y) {
        uchar* row = alpha.scanLine(y);
        pass(w, [row](int x) -> uchar& { return row[x]; });
    }
    for (int x = 0; x < w; ++x)
        pass(h, [&alpha, x](int y) -> uchar& { return alpha.scanLine(y)[x]; });
}

// Scale from the painter's logical units to the pixels it paints.
double deviceScale(const QPainter& painter) {
    // The determinant is the factor by which areas grow, so its root is the length scale even
    // under rotation: doubling both axes gives 4, hence 2. Scales below 1 count as 1.
    const double transformScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return std::max(transformScale, 1.0);
}

// The shadow of the glyphs (and of the background, when there is one).
void drawShadow(QPainter& painter, const QPainterPath& glyphs, const QRectF& background, const QPen& outline,
                const CaptionStyle& style) {
    const double scale = deviceScale(painter);
    // Three passes with a radius of half the blur reach 1.5 times the blur, so twice the blur
    // keeps the faded edge inside the image.
    const double margin = style.shadowBlur * 2 + outline.widthF();
    const QRectF area = glyphs.boundingRect().united(background).adjusted(-margin, -margin, margin, margin);
    const QSize pixels = (area.size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage alpha(pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter shapePainter(&alpha);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.scale(scale, scale);
        shapePainter.translate(-area.topLeft());
        if (!background.isNull()) shapePainter.fillRect(background, Qt::black);
        shapePainter.setPen(outline);
        shapePainter.setBrush(Qt::black);
        shapePainter.drawPath(glyphs);
    }
    blurAlpha(alpha, int(std::lround(style.shadowBlur / 2 * scale)));

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(style.shadowColor);
    {
        QPainter mask(&shadow);
        // Keeps the flat shadow colour only in proportion to the blurred alpha.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, alpha);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * style.shadowOpacity);
    // Drawing into the logical rectangle scales the image back down from device pixels.
    painter.drawImage(area.translated(style.shadowOffset), shadow);
    painter.restore();
}

} // namespace

double measureTextHeight(const QString& text, const QFont& font, double width) {
    return std::ceil(layOut(text, font, width, 0, 0, Qt::AlignLeft).height);
}

double fittedPointSize(const QString& text, const CaptionStyle& style, QSizeF box) {
    auto laidAt = [&](double size) {
        QFont font = style.font;
        font.setPointSizeF(size);
        return layOut(text, font, box.width(), style.letterSpacing, style.lineSpacing, style.alignment);
    };
    const double own = style.font.pointSizeF();
    // The style's own size is an upper limit: text is shrunk to fit but never enlarged.
    if (own <= 0 || fits(laidAt(own), box)) return own;
    double low = own / 32, high = own;
    // Each step halves the range. From 32 points the search starts between 1 and 32 and tries 16.5
    // first; twelve steps leave a gap below 0.01 point.
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        (fits(laidAt(middle), box) ? low : high) = middle;
    }
    // The largest size found to fit, or a 32nd of the style's size, itself untested, if none did.
    return low;
}

void draw(QPainter& painter, const QRectF& box, const QString& text, const CaptionStyle& style) {
    QFont font = style.font;
    font.setPointSizeF(fittedPointSize(text, style, box.size()));
    const LaidOutText laid =
        layOut(text, font, box.width(), style.letterSpacing, style.lineSpacing, style.alignment);
    // Text 60 high in a box of 100 starts 20 down; text taller than the box sticks out equally
    // above and below.
    const QPainterPath glyphs =
        laid.glyphs.translated(box.left(), box.top() + (box.height() - laid.height) / 2);
    QPen outline(Qt::NoPen);
    if (style.strokeWidth != 0) {
        outline = QPen(style.strokeColor, std::abs(style.strokeWidth) / 100 * font.pointSizeF());
        outline.setJoinStyle(Qt::RoundJoin);
    }
    const bool hasBackground = style.backgroundColor.alpha() > 0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * style.opacity);
    if (style.shadowOpacity > 0) drawShadow(painter, glyphs, hasBackground ? box : QRectF(), outline, style);
    if (hasBackground) painter.fillRect(box, style.backgroundColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.textColor);
    painter.drawPath(glyphs);
    if (outline.style() != Qt::NoPen) {
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(glyphs);
    }
    painter.restore();
}

} // namespace CaptionDrawing
