/*
 * Builds small decorative shapes and paints scattered or strung ornaments with them. heart and
 * sparkle only return paths, which the caller paints with its own pen and brush; the other
 * functions paint directly and restore the painter's state afterwards. confetti and bokeh draw
 * places, sizes or turns and colours from the caller's Random, so a call also changes what later
 * calls with the same generator produce. The colour lists must not be empty.
 */
#include "Ornaments.h"

#include <QtMath>

namespace Ornaments {

QPainterPath heart(QPointF centre, double size) {
    const double s = size / 2;
    QPainterPath path;
    // Starts at the bottom tip, climbs round the left lobe to the notch, then mirrors the curve
    // back down. At size 66 the tip lies about 31 below the centre and the notch about 15 above
    // it.
    path.moveTo(centre + QPointF(0, s * 0.95));
    path.cubicTo(centre + QPointF(-s * 1.25, s * 0.1), centre + QPointF(-s * 0.9, -s * 1.05),
                 centre + QPointF(0, -s * 0.45));
    path.cubicTo(centre + QPointF(s * 0.9, -s * 1.05), centre + QPointF(s * 1.25, s * 0.1),
                 centre + QPointF(0, s * 0.95));
    return path;
}

QPainterPath sparkle(QPointF centre, double size) {
    // The control points sit close to the centre and pull the sides inwards, which makes the
    // points slender: at size 80 the tips are 40 away, the control points only 9.6 in each
    // direction.
    const double s = size / 2, w = size * 0.12;
    QPainterPath path;
    path.moveTo(centre + QPointF(0, -s));
    path.quadTo(centre + QPointF(w, -w), centre + QPointF(s, 0));
    path.quadTo(centre + QPointF(w, w), centre + QPointF(0, s));
    path.quadTo(centre + QPointF(-w, w), centre + QPointF(-s, 0));
    path.quadTo(centre + QPointF(-w, -w), centre + QPointF(0, -s));
    return path;
}

void confetti(QPainter& p, const QRectF& area, int count, const std::vector<QColor>& colours, Random& random,
              double scale) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // Only the centre of a piece is kept inside the area; its ends may reach past the edge.
        QPointF at(random.uniform(area.left(), area.right()), random.uniform(area.top(), area.bottom()));
        QColor colour = colours[size_t(random.below(int(colours.size())))];
        // Half a turn is enough for the strips, which look the same upside down.
        double angle = random.uniform(0, 180);
        p.save();
        p.translate(at);
        p.rotate(angle);
        switch (random.below(3)) {
        case 0:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(0, 0), 5 * scale, 5 * scale);
            break;
        case 1:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(-9 * scale, -3.5 * scale, 18 * scale, 7 * scale), 2 * scale, 2 * scale);
            break;
        default: {
            QPainterPath squiggle;
            squiggle.moveTo(-10 * scale, 0);
            squiggle.cubicTo(-5 * scale, -8 * scale, 0, 8 * scale, 5 * scale, 0);
            squiggle.cubicTo(7 * scale, -4 * scale, 9 * scale, -4 * scale, 11 * scale, 0);
            p.setPen(QPen(colour, 3.2 * scale, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(squiggle);
        }
        }
        // Undoes the shift and the turn, so that the next piece is placed in the caller's
        // coordinates again.
        p.restore();
    }
    p.restore();
}

void swash(QPainter& p, const QRectF& span, const QColor& colour, double thickness) {
    const double y = span.center().y(), h = span.height();
    QPainterPath top;
    // a lens-shaped stroke: two curves meeting at fine points
    top.moveTo(span.left(), y);
    top.cubicTo(span.left() + span.width() * 0.3, y - h * 0.5, span.left() + span.width() * 0.6, y + h * 0.5,
                span.right(), y - h * 0.2);
    QPainterPath shape = top;
    // Runs back through the same control points in reverse, lowered by the thickness. The two
    // curves part by three quarters of it at most, in the middle: a thickness of 14 gives 10.5
    // pixels.
    shape.cubicTo(span.left() + span.width() * 0.6, y + h * 0.5 + thickness, span.left() + span.width() * 0.3,
                  y - h * 0.5 + thickness, span.left(), y);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shape);
    p.restore();
}

void bunting(QPainter& p, QPointF from, QPointF to, double sag, int flags,
             const std::vector<QColor>& colours) {
    // A parabola stands in for the hanging string: the drop is 0 at both ends and the full sag
    // halfway. With a sag of 120, a quarter of the way along hangs 90 below the straight line.
    auto along = [&](double t) {
        QPointF straight = from + (to - from) * t;
        return straight + QPointF(0, sag * 4 * t * (1 - t));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath string;
    string.moveTo(from);
    for (int i = 1; i <= 40; ++i)
        string.lineTo(along(i / 40.0));
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    // Measured on the straight line between the ends, not along the curve. A distance of 900 with
    // 9 flags gives 80, and tips 88 below the flags' upper edges. There must be at least one flag.
    const double flagLength = QLineF(from, to).length() / flags * 0.8;
    for (int i = 0; i < flags; ++i) {
        // Each flag leaves a tenth of its share free on both sides, so neighbours do not touch.
        double t0 = (i + 0.1) / flags, t1 = (i + 0.9) / flags;
        QPointF a = along(t0), b = along(t1);
        QPointF mid = (a + b) / 2;
        QPointF tip = mid + QPointF(0, flagLength * 1.1);
        QPainterPath flag;
        flag.moveTo(a);
        flag.lineTo(b);
        flag.lineTo(tip);
        flag.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colours[size_t(i) % colours.size()]);
        p.drawPath(flag);
    }
    p.restore();
}

void bokeh(QPainter& p, const QRectF& area, int count, const std::vector<QColor>& colours, Random& random,
           double minRadius, double maxRadius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        QPointF at(random.uniform(area.left(), area.right()), random.uniform(area.top(), area.bottom()));
        double radius = random.uniform(minRadius, maxRadius);
        QColor colour = colours[size_t(random.below(int(colours.size())))];
        QRadialGradient disc(at, radius);
        QColor centre = colour, rim = colour, edge = colour;
        // The rim is slightly stronger than the middle and then drops to nothing over the last 15
        // % of the radius, which gives a disc with a soft edge. The alpha of the passed colour is
        // replaced.
        centre.setAlpha(int(random.uniform(40, 90)));
        rim.setAlpha(centre.alpha() + 20);
        edge.setAlpha(0);
        disc.setColorAt(0, centre);
        disc.setColorAt(0.85, rim);
        disc.setColorAt(1, edge);
        p.setBrush(disc);
        p.drawEllipse(at, radius, radius);
    }
    p.restore();
}

} // namespace Ornaments
