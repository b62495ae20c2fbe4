// Interface icons drawn as vector line art: the seven menu icons (light for the
// dark menu, and in the highlight colour when selected), the play and pause
// buttons, the slider thumb, the sticker handles and the song row's play icon.
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Lettering.h"
#include "Ornaments.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Paints icons from fixed coordinates, with no emoji or other input, so the jobs need nothing kept
// alive by the caller. Menu icons and handle glyphs share one function signature: drawMenuIcon and
// drawHandle prepare the canvas and painter, then call the function with a colour. Menu functions
// are laid out on a 120 pixel square and handle glyphs on a 90 pixel one, so the two kinds cannot
// be swapped, and changing a canvas size means redrawing its shapes.
constexpr int menuPixels = 120;
const QColor menuLight(255, 255, 255);

// Round caps and joins reach half the width past the given points, so a shape needs that much room
// on the canvas as well.
QPen linePen(const QColor& colour, double width = 7) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Closing the path gives the corner at the first point the same join as the other two when the
// outline is stroked.
QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

void slideshowIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 26, 88, 68), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 5; ++i) {
        // The last hole starts at 26 + 4 * 15.5 = 88 and ends at 96, inside the frame's right edge
        // at 104. Both rows sit 6 in from the frame's top and bottom edges.
        p.drawRoundedRect(QRectF(26 + i * 15.5, 32, 8, 7), 2, 2);
        p.drawRoundedRect(QRectF(26 + i * 15.5, 81, 8, 7), 2, 2);
    }
    QPainterPath play = triangle(QPointF(51, 47), QPointF(73, 60), QPointF(51, 73));
    // The brush is still the solid colour, so this pen only thickens the filled triangle and
    // rounds its corners.
    p.setPen(linePen(c, 5));
    p.drawPath(play);
}

void framesIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 16, 88, 88), 10, 10);
    p.setPen(linePen(c, 5));
    p.drawRect(QRectF(32, 32, 56, 56));
    QPainterPath hills;
    hills.moveTo(34, 84);
    hills.lineTo(52, 62);
    hills.lineTo(63, 74);
    hills.lineTo(71, 66);
    hills.lineTo(86, 84);
    // The brush must still be off here: QPainter fills an open path as if it were closed, which
    // would turn the line into a solid shape.
    p.drawPath(hills);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(74, 46), 6, 6);
}

void themeIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 9));
    p.drawLine(QPointF(24, 98), QPointF(70, 52));
    p.setPen(linePen(c, 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Ornaments::star(QPointF(80, 40), 22, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(Ornaments::sparkle(QPointF(36, 34), 22));
    p.drawPath(Ornaments::sparkle(QPointF(98, 82), 18));
}

void musicIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath beam;
    beam.moveTo(44, 86);
    beam.lineTo(44, 30);
    beam.lineTo(94, 20);
    beam.lineTo(94, 76);
    p.drawPath(beam);
    p.setBrush(c);
    p.save();
    // The second head is offset from the first by (50, -10), the same as the second stem from the
    // first, so both meet their stems alike. Each save and restore pair stops one head's tilt from
    // carrying over to the next.
    p.translate(33, 87);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 13, 10);
    p.restore();
    p.save();
    p.translate(83, 77);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 13, 10);
    p.restore();
}

void filterIcon(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 6));
    p.setBrush(Qt::NoBrush);
    // The centres lie 32 to 34 apart with a radius of 26, so the circles overlap; without a fill,
    // each outline shows through the others.
    p.drawEllipse(QPointF(60, 44), 26, 26);
    p.drawEllipse(QPointF(44, 74), 26, 26);
    p.drawEllipse(QPointF(76, 74), 26, 26);
}

void stickerIcon(QPainter& p, const QColor& c) {
    QPainterPath body;
    body.moveTo(30, 18);
    body.lineTo(90, 18);
    body.quadTo(102, 18, 102, 30);
    body.lineTo(102, 66);
    // Cuts off the lower right corner; the curl below starts and ends on the two ends of this cut,
    // so they have to be moved together.
    body.lineTo(66, 102);
    body.lineTo(30, 102);
    body.quadTo(18, 102, 18, 90);
    body.lineTo(18, 30);
    body.quadTo(18, 18, 30, 18);
    p.setPen(linePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    QPainterPath curl;
    curl.moveTo(102, 66);
    curl.lineTo(76, 66);
    curl.quadTo(66, 66, 66, 76);
    curl.lineTo(66, 102);
    p.drawPath(curl);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(46, 46), 5.5, 5.5);
    p.drawEllipse(QPointF(72, 46), 5.5, 5.5);
    p.setPen(linePen(c, 5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, with zero at the right and positive values
    // counter-clockwise. Going from -20 by -140 follows the lower side of the ellipse, which makes
    // a smile.
    p.drawArc(QRectF(40, 46, 32, 28), -20 * 16, -140 * 16);
}

void textIcon(QPainter& p, const QColor& c) {
    Lettering::draw(p, "Aa", Lettering::font("Poppins-Medium", 90), QRectF(10, 14, 100, 80), c);
    p.setPen(linePen(c, 6));
    p.drawLine(QPointF(22, 100), QPointF(98, 100));
}

using IconPainter = void (*)(QPainter&, const QColor&);

struct MenuIcon {
    const char* name;
    // Sets its own pen and brush, since drawMenuIcon only turns on antialiasing.
    IconPainter draw;
};

const MenuIcon menuIcons[] = {
    {"slideshowBtn", slideshowIcon}, {"frames", framesIcon},   {"theme", themeIcon}, {"music", musicIcon},
    {"filter", filterIcon},          {"sticker", stickerIcon}, {"text", textIcon},
};

QImage drawMenuIcon(IconPainter draw, const QColor& colour) {
    QImage image = ImageEffects::transparentCanvas(QSize(menuPixels, menuPixels));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing);
    draw(p, colour);
    return image;
}

// A round button: a translucent dark disc with a white ring and a white glyph.
QImage drawPlayPause(bool playing) {
    const int size = 150;
    QImage image = ImageEffects::transparentCanvas(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 235), 6));
    p.setBrush(QColor(20, 10, 40, 120));
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), size / 2.0 - 6, size / 2.0 - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The glyph shows what a press will do, not the current state: bars while playing, a triangle
    // while paused.
    if (playing) {
        p.drawRoundedRect(QRectF(50, 44, 17, 62), 5, 5);
        p.drawRoundedRect(QRectF(83, 44, 17, 62), 5, 5);
    } else {
        // Lies right of centre by its bounding box, but its centroid is at x = 76, close to the
        // disc's centre at 75, so it looks centred.
        QPainterPath play = triangle(QPointF(60, 42), QPointF(108, 75), QPointF(60, 108));
        p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(play);
    }
    return image;
}

QImage drawThumbCircle() {
    const int size = 84;
    QImage knob = ImageEffects::transparentCanvas(QSize(size, size));
    {
        QPainter p(&knob);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(highlightColor, 7));
        p.setBrush(Qt::white);
        // Raised by 2 to leave more room below for the shadow, which is shifted down by 3.
        p.drawEllipse(QPointF(size / 2.0, size / 2.0 - 2), 30, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(highlightColor);
        p.drawEllipse(QPointF(size / 2.0, size / 2.0 - 2), 10, 10);
    }
    return ImageEffects::withShadow(knob, QPoint(0, 3), 4, 0.35);
}

// A sticker handle: a highlight-coloured disc with a white ring and a white glyph.
QImage drawHandle(IconPainter glyph) {
    const int size = 90;
    QImage image = ImageEffects::transparentCanvas(QSize(size, size));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(highlightColor);
        p.drawEllipse(QPointF(45, 45), 38, 38);
        // Glyphs are laid out around (45, 45) and have to stay within about 35 of it, where the
        // white ring begins.
        glyph(p, Qt::white);
    }
    return ImageEffects::withShadow(image, QPoint(0, 2), 3, 0.35);
}

void closeGlyph(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 7));
    p.drawLine(QPointF(32, 32), QPointF(58, 58));
    p.drawLine(QPointF(58, 32), QPointF(32, 58));
}

void rotateGlyph(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 6));
    p.setBrush(Qt::NoBrush);
    // Starts just left of the top and runs 280 degrees counter-clockwise, leaving a gap at the
    // upper right. The arrowhead sits at the start of the arc and points into that gap, so the
    // arrow reads as clockwise.
    p.drawArc(QRectF(27, 27, 36, 36), 100 * 16, 280 * 16);
    QPainterPath head = triangle(QPointF(44, 18), QPointF(56, 27), QPointF(44, 36));
    p.setPen(linePen(c, 3));
    p.setBrush(c);
    p.drawPath(head);
}

void flipGlyph(QPainter& p, const QColor& c) {
    QPainterPath left = triangle(QPointF(40, 28), QPointF(40, 62), QPointF(20, 62));
    // Mirrors the left triangle about x = 45: 40 becomes 50 and 20 becomes 70. One is filled and
    // the other outlined to tell the two sides apart.
    QPainterPath right = triangle(QPointF(50, 28), QPointF(50, 62), QPointF(70, 62));
    p.setPen(linePen(c, 4));
    p.setBrush(c);
    p.drawPath(left);
    p.setBrush(Qt::NoBrush);
    p.drawPath(right);
}

QImage drawPlayIcon() {
    const int size = 120;
    QImage image = ImageEffects::transparentCanvas(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient disc(QPointF(0, 0), QPointF(size, size));
    disc.setColorAt(0, QColor(150, 90, 255));
    disc.setColorAt(1, highlightColor);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(60, 60), 54, 54);
    // The centroid is at about x = 60.7, which balances the triangle on the disc centred at 60.
    QPainterPath play = triangle(QPointF(48, 36), QPointF(86, 60), QPointF(48, 84));
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(play);
    return image;
}

} // namespace

ArtworkJobs chromeIconJobs() {
    ArtworkJobs jobs;
    // Each entry yields two files, such as frames.png in white and frames1.png in the highlight
    // colour. The closures copy the entry, so they do not depend on the loop variable.
    for (const MenuIcon& icon : menuIcons) {
        jobs.push_back({QString(icon.name) + ".png", [icon] { return drawMenuIcon(icon.draw, menuLight); }});
        jobs.push_back(
            {QString(icon.name) + "1.png", [icon] { return drawMenuIcon(icon.draw, highlightColor); }});
    }
    jobs.push_back({"playBtn.png", [] { return drawPlayPause(false); }});
    jobs.push_back({"pauseBtn.png", [] { return drawPlayPause(true); }});
    jobs.push_back({"thumbCircle.png", drawThumbCircle});
    jobs.push_back({"Close.png", [] { return drawHandle(closeGlyph); }});
    jobs.push_back({"Rotate.png", [] { return drawHandle(rotateGlyph); }});
    jobs.push_back({"Flip.png", [] { return drawHandle(flipGlyph); }});
    jobs.push_back({"playIcon.png", drawPlayIcon});
    return jobs;
}
