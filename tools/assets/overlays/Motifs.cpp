/*
 * Builds festive shapes and lettering out of Bézier paths, gradients and polygons on a painter
 * that the caller supplies. The drawing methods change pen, brush, transform or clip only between
 * save and restore, so nothing leaks into the caller's next drawing. Within a motif the order of
 * the calls is its depth: later parts cover the ends and seams of earlier ones. Measurements are
 * fractions of the size passed in, while many pen widths have a lower limit so that thin lines
 * survive at small sizes.
 */
#include "Motifs.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace motifs {

// The list is built once, on the first call, and the returned reference stays valid from then on.
// C++ makes that first initialisation safe when several threads arrive together.
const std::vector<QColor>& partyColors() {
    static const std::vector<QColor> colors{
        QColor(255, 87, 120),  QColor(255, 184, 48), QColor(72, 196, 240),  QColor(132, 214, 94),
        QColor(176, 110, 240), QColor(255, 128, 64), QColor(255, 214, 226), QColor(60, 210, 190)};
    return colors;
}

const std::vector<QColor>& pastelColors() {
    static const std::vector<QColor> colors{QColor(255, 182, 203), QColor(255, 223, 164),
                                            QColor(178, 226, 250), QColor(196, 236, 180),
                                            QColor(214, 192, 250), QColor(255, 206, 178)};
    return colors;
}

QColor gold() {
    return QColor(226, 178, 64);
}

// Runs from the bottom tip up the left side to the notch, then down the mirrored right side. With
// size 100 the tip lies 47.5 below the centre and the notch 25 above it. The two halves use the
// same numbers with opposite signs, so change them in pairs.
QPainterPath heart(QPointF centre, double size) {
    const double s = size / 2;
    QPainterPath path;
    path.moveTo(centre + QPointF(0, s * 0.95));
    path.cubicTo(centre + QPointF(-s * 0.25, s * 0.7), centre + QPointF(-s * 1.05, s * 0.2),
                 centre + QPointF(-s * 0.98, -s * 0.35));
    path.cubicTo(centre + QPointF(-s * 0.9, -s * 0.95), centre + QPointF(-s * 0.15, -s * 1.0),
                 centre + QPointF(0, -s * 0.5));
    path.cubicTo(centre + QPointF(s * 0.15, -s * 1.0), centre + QPointF(s * 0.9, -s * 0.95),
                 centre + QPointF(s * 0.98, -s * 0.35));
    path.cubicTo(centre + QPointF(s * 1.05, s * 0.2), centre + QPointF(s * 0.25, s * 0.7),
                 centre + QPointF(0, s * 0.95));
    path.closeSubpath();
    return path;
}

// The string goes first, so that the body and the tie cover its upper end. The body is narrower
// than it is high, with half-width 0.86 of the radius, and its lowest point is the knot where
// string and tie meet.
void balloon(QPainter& p, QPointF centre, double radius, const QColor& color, QPointF stringEnd) {
    p.save();
    const double rx = radius * 0.86, ry = radius;
    QPointF knot = centre + QPointF(0, ry);
    QPainterPath string;
    string.moveTo(knot + QPointF(0, radius * 0.08));
    QPointF mid = (knot + stringEnd) / 2;
    // The control points lie on opposite sides of the midpoint, which bends the string into a
    // gentle S.
    string.cubicTo(mid + QPointF(radius * 0.35, -radius * 0.2), mid + QPointF(-radius * 0.35, radius * 0.2),
                   stringEnd);
    p.setPen(QPen(QColor(255, 255, 255, 210), std::max(1.5, radius * 0.03)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);

    // The gradient starts up and to the left of the centre, on the same side as the highlight
    // below, so both suggest one light source.
    QRadialGradient body(centre + QPointF(-rx * 0.35, -ry * 0.4), radius * 1.5);
    body.setColorAt(0, color.lighter(150));
    body.setColorAt(0.45, color);
    body.setColorAt(1, color.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    QPainterPath shape;
    shape.moveTo(centre + QPointF(0, ry));
    shape.cubicTo(centre + QPointF(rx * 0.55, ry * 0.95), centre + QPointF(rx, ry * 0.35),
                  centre + QPointF(rx, -ry * 0.1));
    shape.cubicTo(centre + QPointF(rx, -ry * 0.75), centre + QPointF(rx * 0.55, -ry),
                  centre + QPointF(0, -ry));
    shape.cubicTo(centre + QPointF(-rx * 0.55, -ry), centre + QPointF(-rx, -ry * 0.75),
                  centre + QPointF(-rx, -ry * 0.1));
    shape.cubicTo(centre + QPointF(-rx, ry * 0.35), centre + QPointF(-rx * 0.55, ry * 0.95),
                  centre + QPointF(0, ry));
    p.drawPath(shape);
    QPolygonF tie{knot + QPointF(-radius * 0.09, radius * 0.12), knot + QPointF(radius * 0.09, radius * 0.12),
                  knot + QPointF(0, -radius * 0.02)};
    p.setBrush(color.darker(130));
    p.drawPolygon(tie);
    p.setBrush(QColor(255, 255, 255, 150));
    // Moving before rotating makes the highlight tilt about its own centre instead of swinging
    // around the balloon.
    p.translate(centre + QPointF(-rx * 0.42, -ry * 0.45));
    p.rotate(-30);
    p.drawEllipse(QPointF(0, 0), rx * 0.14, ry * 0.26);
    p.restore();
}

// Turning is faked by squashing the piece along its own vertical axis; a negative flip shows the
// back in a darker shade. For example, flip -0.05 draws a darkened piece at 0.12 of its height.
void confetti(QPainter& p, QPointF centre, double size, double angleDegrees, const QColor& color, int kind,
              double flip) {
    p.save();
    p.translate(centre);
    p.rotate(angleDegrees);
    // The lower limit keeps an edge-on piece visible as a thin sliver. The scale comes after the
    // rotation, so it acts along the piece's own axis and not the page's.
    p.scale(1, std::max(0.12, std::abs(flip)));
    QColor shade = flip < 0 ? color.darker(125) : color;
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // Larger kinds wrap around, so a running index can be passed: 6 draws a curl like 2.
    switch (kind % 4) {
    case 0:
        p.drawRoundedRect(QRectF(-size / 2, -size / 5, size, size * 0.4), size * 0.06, size * 0.06);
        break;
    case 1:
        p.drawEllipse(QPointF(0, 0), size * 0.32, size * 0.32);
        break;
    case 2: {
        QPainterPath curl;
        curl.moveTo(-size * 0.6, 0);
        curl.cubicTo(-size * 0.3, -size * 0.5, size * 0.0, size * 0.5, size * 0.3, 0);
        curl.cubicTo(size * 0.45, -size * 0.25, size * 0.55, -size * 0.2, size * 0.65, 0);
        // The curl is an open line, so it is stroked in the shade and the fill is switched off; a
        // brush would fill the area between the curve and its chord.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(shade, size * 0.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curl);
        break;
    }
    default:
        p.drawPolygon(QPolygonF{QPointF(0, -size * 0.4), QPointF(size * 0.38, size * 0.3),
                                QPointF(-size * 0.38, size * 0.3)});
    }
    p.restore();
}

// Paints a wide, faint disc first and two star shapes over it. The single core gradient stays set
// as the brush for both stars, so they share the white middle.
void glint(QPainter& p, QPointF centre, double size, const QColor& color) {
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient glow(centre, size * 0.55);
    QColor halo = color;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    // The same colour with zero alpha at the rim lets the glow fade out without a visible edge.
    halo.setAlpha(0);
    glow.setColorAt(1, halo);
    p.setBrush(glow);
    p.drawEllipse(centre, size * 0.55, size * 0.55);
    QRadialGradient core(centre, size * 0.5);
    core.setColorAt(0, Qt::white);
    core.setColorAt(0.25, color.lighter(130));
    core.setColorAt(1, color);
    p.setBrush(core);
    p.drawPath(star(centre, size * 0.5, size * 0.07, 4, -90));
    p.drawPath(star(centre, size * 0.22, size * 0.05, 4, -45));
    p.restore();
}

// The ring at 82% of the radius is stronger than the middle, as in a lens blur: opacity 0.8 gives
// alpha 0.44 at the centre, 0.8 at the ring and 0 at the rim. The opacity must lie in 0...1 and
// replaces the alpha that the colour came with.
void bokeh(QPainter& p, QPointF centre, double radius, const QColor& color, double opacity) {
    p.save();
    QRadialGradient light(centre, radius);
    QColor inner = color, edge = color, outer = color;
    inner.setAlphaF(float(opacity * 0.55));
    edge.setAlphaF(float(opacity));
    outer.setAlpha(0);
    light.setColorAt(0, inner);
    light.setColorAt(0.82, edge);
    light.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Draws one upright petal again and again, turned by equal steps: 5 petals stand at 0, 72, 144,
// 216 and 288 degrees. The centre disc comes last to hide where the petals meet. With no petals
// only the disc is drawn.
void flower(QPainter& p, QPointF centre, double radius, const QColor& petal, const QColor& heartColor,
            int petals, double rotationDegrees) {
    p.save();
    p.translate(centre);
    p.rotate(rotationDegrees);
    p.setPen(QPen(petal.darker(125), std::max(1.0, radius * 0.03)));
    for (int i = 0; i < petals; ++i) {
        // The inner save and restore undo each turn; without them the angles would add up from
        // petal to petal.
        p.save();
        p.rotate(360.0 * i / petals);
        QRadialGradient shade(QPointF(0, -radius * 0.3), radius * 0.8);
        shade.setColorAt(0, petal.lighter(118));
        shade.setColorAt(1, petal);
        p.setBrush(shade);
        QPainterPath leafShape;
        leafShape.moveTo(0, 0);
        leafShape.cubicTo(radius * 0.55, -radius * 0.35, radius * 0.45, -radius, 0, -radius);
        leafShape.cubicTo(-radius * 0.45, -radius, -radius * 0.55, -radius * 0.35, 0, 0);
        p.drawPath(leafShape);
        p.restore();
    }
    QRadialGradient core(QPointF(-radius * 0.06, -radius * 0.06), radius * 0.3);
    core.setColorAt(0, heartColor.lighter(140));
    core.setColorAt(1, heartColor);
    p.setPen(Qt::NoPen);
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), radius * 0.26, radius * 0.26);
    p.restore();
}

// The leaf lies along the x axis from its base, so angle 0 points right and positive angles turn
// clockwise on an unrotated painter.
void leaf(QPainter& p, QPointF base, double length, double angleDegrees, const QColor& color) {
    p.save();
    p.translate(base);
    p.rotate(angleDegrees);
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.3, -length * 0.28, length * 0.75, -length * 0.22, length, 0);
    shape.cubicTo(length * 0.75, length * 0.22, length * 0.3, length * 0.28, 0, 0);
    // The curves bulge to only about 0.19 of the length, less than their control points suggest,
    // so the gradient's span of 0.25 to each side covers the whole blade.
    QLinearGradient shade(0, -length * 0.25, 0, length * 0.25);
    shade.setColorAt(0, color.lighter(120));
    shade.setColorAt(1, color.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(shape);
    p.setPen(QPen(color.darker(150), std::max(1.0, length * 0.025)));
    // The vein stops at 85% of the length, before the blade narrows to its point.
    p.drawLine(QPointF(0, 0), QPointF(length * 0.85, 0));
    p.restore();
}

// Works from back to front: both tails, then each loop with its dark inner fold, then the knot
// over all the joins. A side of -1 or 1 mirrors the x offsets, so one set of numbers serves both
// halves. With size 50 the loops reach about 50 pixels to each side and the tails 57.5 below the
// knot.
void bow(QPainter& p, QPointF knot, double size, const QColor& color) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        QPolygonF tail{
            knot, knot + QPointF(side * size * 0.25, 0), knot + QPointF(side * size * 0.75, size * 1.1),
            knot + QPointF(side * size * 0.5, size * 0.95), knot + QPointF(side * size * 0.35, size * 1.15)};
        p.setBrush(color.darker(118));
        p.drawPolygon(tail);
    }
    for (int side : {-1, 1}) {
        QPainterPath loop;
        loop.moveTo(knot);
        loop.cubicTo(knot + QPointF(side * size * 0.3, -size * 0.8),
                     knot + QPointF(side * size * 1.05, -size * 0.75),
                     knot + QPointF(side * size * 1.0, -size * 0.1));
        loop.cubicTo(knot + QPointF(side * size * 1.0, size * 0.4),
                     knot + QPointF(side * size * 0.35, size * 0.3), knot);
        QRadialGradient satin(knot + QPointF(side * size * 0.55, -size * 0.3), size * 0.8);
        satin.setColorAt(0, color.lighter(140));
        satin.setColorAt(0.6, color);
        satin.setColorAt(1, color.darker(135));
        p.setBrush(satin);
        p.drawPath(loop);
        // The fold must follow its own loop, because it is a smaller shape lying inside it.
        QPainterPath fold;
        fold.moveTo(knot);
        fold.cubicTo(knot + QPointF(side * size * 0.3, -size * 0.35),
                     knot + QPointF(side * size * 0.6, -size * 0.3),
                     knot + QPointF(side * size * 0.6, -size * 0.05));
        fold.cubicTo(knot + QPointF(side * size * 0.6, size * 0.12),
                     knot + QPointF(side * size * 0.3, size * 0.1), knot);
        p.setBrush(color.darker(150));
        p.drawPath(fold);
    }
    QRadialGradient centre(knot - QPointF(size * 0.05, size * 0.05), size * 0.25);
    centre.setColorAt(0, color.lighter(130));
    centre.setColorAt(1, color.darker(120));
    p.setBrush(centre);
    p.drawRoundedRect(QRectF(knot.x() - size * 0.2, knot.y() - size * 0.18, size * 0.4, size * 0.36),
                      size * 0.1, size * 0.1);
    p.restore();
}

// The rectangle covers the lid and the body but not the bow, which rises above its top edge by
// about one band width. A box 200 wide has a 28-pixel band, so leave roughly that much room above
// it.
void giftBox(QPainter& p, QRectF box, const QColor& paper, const QColor& ribbon) {
    p.save();
    const double lid = box.height() * 0.22;
    QLinearGradient shade(box.topLeft(), box.topRight());
    shade.setColorAt(0, paper.lighter(115));
    shade.setColorAt(1, paper.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The body is inset by 5% on each side, so the lid sticks out over it.
    p.drawRect(box.adjusted(box.width() * 0.05, lid, -box.width() * 0.05, 0));
    p.setBrush(paper.lighter(108));
    p.drawRoundedRect(QRectF(box.left(), box.top(), box.width(), lid), lid * 0.15, lid * 0.15);
    p.setBrush(ribbon);
    const double band = box.width() * 0.14;
    // This band runs the full height and is drawn after lid and body, so it crosses both.
    p.drawRect(QRectF(box.center().x() - band / 2, box.top(), band, box.height()));
    p.drawRect(QRectF(box.left() + box.width() * 0.05, box.top() + lid * 1.9, box.width() * 0.9, band * 0.6));
    // Bow: two loops and a knot.
    QPointF knot(box.center().x(), box.top());
    // Only the pen changes here; the loops and the knot are still filled with the ribbon brush set
    // above.
    p.setPen(QPen(ribbon.darker(120), std::max(1.0, band * 0.12)));
    for (int side : {-1, 1}) {
        QPainterPath loop;
        loop.moveTo(knot);
        loop.cubicTo(knot + QPointF(side * band * 2.6, -band * 2.4),
                     knot + QPointF(side * band * 3.0, band * 0.3), knot);
        p.drawPath(loop);
    }
    p.drawEllipse(knot, band * 0.45, band * 0.4);
    p.restore();
}

// The tip is the origin and the cone opens downwards from it, so the hat turns about its tip, not
// its middle. The brim lies one height away from the tip.
void partyHat(QPainter& p, QPointF tip, double height, double angleDegrees, const QColor& color,
              const QColor& stripe) {
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    const double half = height * 0.38;
    QPainterPath cone;
    cone.moveTo(0, 0);
    cone.lineTo(half, height);
    cone.quadTo(0, height * 1.1, -half, height);
    cone.closeSubpath();
    QLinearGradient shade(-half, 0, half, 0);
    shade.setColorAt(0, color.lighter(125));
    shade.setColorAt(1, color.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(cone);
    // The stripes are drawn across the full base width and cut to the cone by this clip, so they
    // need no edge calculation of their own.
    p.setClipPath(cone);
    p.setBrush(stripe);
    for (int i = 1; i < 4; ++i) {
        // For height 100 the stripes start at 25, 50 and 75 on the left edge, each 8 thick and
        // rising 12 towards the right.
        double y = height * i / 4.0;
        QPolygonF band{QPointF(-half, y), QPointF(half, y - height * 0.12), QPointF(half, y - height * 0.04),
                       QPointF(-half, y + height * 0.08)};
        p.drawPolygon(band);
    }
    // The brim dots and the pompom stick out of the cone, so the clip has to go first. The final
    // restore brings back the caller's clip.
    p.setClipping(false);
    p.setBrush(QColor(255, 255, 255));
    for (int i = -3; i <= 3; ++i)
        p.drawEllipse(QPointF(i * half / 3.3, height * 1.02 + (i % 2) * 2), half * 0.17, half * 0.17);
    p.setBrush(stripe.lighter(110));
    p.drawEllipse(QPointF(0, 0), height * 0.09, height * 0.09);
    p.restore();
}

void candle(QPainter& p, QPointF base, double height, const QColor& color) {
    p.save();
    const double w = height * 0.16;
    QRectF body(base.x() - w / 2, base.y() - height, w, height);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, color.lighter(130));
    shade.setColorAt(1, color.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(body, w * 0.2, w * 0.2);
    p.setClipRect(body);
    p.setBrush(QColor(255, 255, 255, 170));
    // Starts one width above the top so that the slanted stripes also cover the upper corner; the
    // clip removes what falls outside the wax.
    for (double y = body.top() - w; y < body.bottom(); y += w * 1.4)
        p.drawPolygon(QPolygonF{QPointF(body.left(), y), QPointF(body.right(), y - w * 0.6),
                                QPointF(body.right(), y - w * 0.2), QPointF(body.left(), y + w * 0.4)});
    p.setClipping(false);
    QPointF flameBase(base.x(), body.top() - w * 0.2);
    p.setPen(QPen(QColor(60, 40, 30), std::max(1.0, w * 0.12)));
    // The wick runs from the flame's base slightly into the wax, so no gap shows between them.
    p.drawLine(flameBase, flameBase + QPointF(0, w * 0.3));
    p.setPen(Qt::NoPen);
    QRadialGradient halo(flameBase + QPointF(0, -w * 0.6), w * 1.6);
    halo.setColorAt(0, QColor(255, 220, 120, 140));
    halo.setColorAt(1, QColor(255, 200, 80, 0));
    p.setBrush(halo);
    p.drawEllipse(flameBase + QPointF(0, -w * 0.6), w * 1.6, w * 1.6);
    QPainterPath flame;
    flame.moveTo(flameBase);
    flame.cubicTo(flameBase + QPointF(w * 0.6, -w * 0.1), flameBase + QPointF(w * 0.3, -w * 0.9),
                  flameBase + QPointF(0, -w * 1.5));
    flame.cubicTo(flameBase + QPointF(-w * 0.3, -w * 0.9), flameBase + QPointF(-w * 0.6, -w * 0.1),
                  flameBase);
    QLinearGradient fire(flameBase, flameBase + QPointF(0, -w * 1.5));
    fire.setColorAt(0, QColor(255, 150, 40));
    fire.setColorAt(1, QColor(255, 240, 160));
    p.setBrush(fire);
    p.drawPath(flame);
    p.restore();
}

// Centres the bounds of the drawn glyphs, not the font's line box, so text without descenders
// still looks centred. Empty text draws nothing.
void outlinedText(QPainter& p, QPointF centre, const QString& text, const QFont& font, const QBrush& fill,
                  const QColor& outline, double outlineWidth) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF bounds = path.boundingRect();
    path.translate(centre - bounds.center());
    p.save();
    // The stroke straddles the contour and the fill then covers its inner half, so the pen is
    // twice as wide: an outline of 3 needs a pen of 6. Stroking afterwards would eat into the
    // letters.
    p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(outline);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// Paints the tails, their shaded folds and then the body over the inner ends. The text is not
// shrunk to fit, so the caller must choose a font that suits the body. With height 40 each tail
// reaches 36 pixels past the body and hangs 12 lower.
void ribbonBanner(QPainter& p, QRectF body, const QColor& color, const QString& text, const QFont& font,
                  const QColor& textColor) {
    p.save();
    const double h = body.height(), tail = h * 0.9;
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        double edge = side < 0 ? body.left() : body.right();
        QPolygonF tailShape{QPointF(edge - side * h * 0.3, body.top() + h * 0.3),
                            QPointF(edge + side * tail, body.top() + h * 0.3),
                            QPointF(edge + side * tail * 0.7, body.top() + h * 0.8),
                            QPointF(edge + side * tail, body.bottom() + h * 0.3),
                            QPointF(edge - side * h * 0.3, body.bottom() + h * 0.3)};
        p.setBrush(color.darker(125));
        p.drawPolygon(tailShape);
        p.setBrush(color.darker(175));
        // This dark triangle fills the step between the body's lower edge and the lowered tail,
        // which makes the ribbon seem to fold behind.
        p.drawPolygon(QPolygonF{QPointF(edge, body.bottom()),
                                QPointF(edge - side * h * 0.3, body.bottom() + h * 0.3),
                                QPointF(edge - side * h * 0.3, body.bottom())});
    }
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, color.lighter(118));
    shade.setColorAt(1, color.darker(108));
    p.setBrush(shade);
    p.drawRect(body);
    p.setPen(QPen(QColor(255, 255, 255, 120), std::max(1.0, h * 0.03), Qt::DashLine));
    p.drawLine(QPointF(body.left(), body.top() + h * 0.1), QPointF(body.right(), body.top() + h * 0.1));
    p.drawLine(QPointF(body.left(), body.bottom() - h * 0.1), QPointF(body.right(), body.bottom() - h * 0.1));
    p.restore();
    // Comes after the restore because outlinedText saves and restores its own state; it must
    // follow the body to stay on top.
    outlinedText(p, body.center(), text, font, textColor, color.darker(160), h * 0.02);
}

// Hangs the flags from the same curve that draws the string, so they stay attached when the sag
// changes. Flag width follows from the distance and the number of flags, while flagSize sets the
// drop. The colours repeat in order and must not be empty when there are flags, as their count is
// the divisor.
void bunting(QPainter& p, QPointF from, QPointF to, double sag, int flags, double flagSize,
             const std::vector<QColor>& colors) {
    auto along = [&](double t) {
        QPointF straight = from + (to - from) * t;
        // The factor 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is the largest drop:
        // a sag of 60 gives 45 at a quarter of the way.
        return straight + QPointF(0, sag * 4 * t * (1 - t));
    };
    p.save();
    QPainterPath string;
    string.moveTo(from);
    for (int i = 1; i <= 40; ++i)
        string.lineTo(along(i / 40.0));
    p.setPen(QPen(QColor(250, 245, 235), std::max(1.5, flagSize * 0.04)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < flags; ++i) {
        // Each flag fills 76% of its slot, leaving gaps: with 5 flags the first spans 0.024 to
        // 0.176 of the string.
        double t0 = (i + 0.12) / flags, t1 = (i + 0.88) / flags;
        QPointF a = along(t0), b = along(t1), mid = along((t0 + t1) / 2);
        QPointF tip = mid + QPointF(0, flagSize * 1.15);
        QColor c = colors[size_t(i) % colors.size()];
        QLinearGradient shade(a, tip);
        shade.setColorAt(0, c.lighter(112));
        shade.setColorAt(1, c.darker(112));
        p.setBrush(shade);
        p.drawPolygon(QPolygonF{a, b, tip});
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse((a + b + tip) / 3 - QPointF(0, flagSize * 0.1), flagSize * 0.09, flagSize * 0.09);
    }
    p.restore();
}

} // namespace motifs
