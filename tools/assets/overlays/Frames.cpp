// The 33 frame pictures: 1080 x 1080 borders with a transparent middle, laid
// over the whole movie, and their thumbnails drawn over a soft card.
#include "Backdrops.h"
#include "Fonts.h"
#include "ImageEffects.h"
#include "Jobs.h"
#include "Motifs.h"
#include "Placement.h"
#include "Rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

using namespace motifs;

namespace {

// Side of the square canvas in pixels. The designs place things in these coordinates, with S - x
// measuring from the right or bottom edge.
constexpr double S = 1080;
using Design = void (*)(QPainter&, Rng&);

// The list must not be empty. The call also draws from rng, so adding or removing one shifts the
// random values that everything after it in the same design receives.
QColor pick(Rng& rng, const std::vector<QColor>& colors) {
    return colors[size_t(rng.below(int(colors.size())))];
}

// Fixes the last placement parameter for all the border designs, so that a design varies only the
// depth of its band.
QPointF edgePoint(Rng& rng, double band) {
    return placement::nearEdge(rng, S, band, 1.6);
}

// Spread evenly over a quarter disc at the corner.
QPointF cornerPoint(Rng& rng, int corner, double radius) {
    return placement::nearCorner(rng, S, corner, radius, 0.5);
}

// The area between the picture's edge and an inner rounded rectangle.
QPainterPath borderRing(double inset, double cornerRadius) {
    // The outer edge is a plain square and only the inner one is rounded, so the ring is thicker
    // at the corners. An inset of 46 leaves an opening 988 pixels wide, from 46 to 1034.
    QPainterPath outer, inner;
    outer.addRect(0, 0, S, S);
    inner.addRoundedRect(QRectF(inset, inset, S - 2 * inset, S - 2 * inset), cornerRadius, cornerRadius);
    return outer.subtracted(inner);
}

// Like borderRing, but with a margin of its own on each side. Margins of 56, 56, 56 and 220 leave
// an opening 968 wide and 804 high.
QPainterPath insetBorderRing(double left, double top, double right, double bottom, double cornerRadius) {
    QPainterPath outer, inner;
    outer.addRect(0, 0, S, S);
    inner.addRoundedRect(QRectF(left, top, S - left - right, S - top - bottom), cornerRadius, cornerRadius);
    return outer.subtracted(inner);
}

// The count is not scaled by the band, so a narrower band with the same count packs the pieces
// more densely.
void scatterConfetti(QPainter& p, Rng& rng, int count, double band, const std::vector<QColor>& colors) {
    for (int i = 0; i < count; ++i)
        confetti(p, edgePoint(rng, band), rng.range(14, 30), rng.range(0, 360), pick(rng, colors),
                 rng.below(4), rng.range(-1, 1));
}

// The gradient runs across the whole canvas and not across the shape being painted. Separate gold
// pieces therefore look cut from one sheet of metal, and a piece changes its tone when it is moved
// along the diagonal.
QBrush goldBrush() {
    QLinearGradient metal(0, 0, S, S);
    metal.setColorAt(0, QColor(250, 222, 140));
    metal.setColorAt(0.3, QColor(196, 144, 44));
    metal.setColorAt(0.55, QColor(255, 232, 160));
    metal.setColorAt(0.8, QColor(180, 128, 40));
    metal.setColorAt(1, QColor(246, 210, 120));
    return metal;
}

// Leaves the gold pen and an empty brush set on the painter, so a caller that fills a shape
// afterwards must set both again.
void goldStroke(QPainter& p, const QPainterPath& path, double width) {
    p.setPen(QPen(goldBrush(), width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Traces the same rectangle as the opening of borderRing when given the same inset and radius, so
// a stroke along it runs exactly on the inner rim of that ring.
QPainterPath roundedRectPath(double inset, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(inset, inset, S - 2 * inset, S - 2 * inset), radius, radius);
    return path;
}

struct BalloonSpot {
    double x, y, radius;
};

// Balloons drawn back to front, their strings gathered at one point.
void balloonBunch(QPainter& p, const std::vector<BalloonSpot>& spots, QPointF gather, size_t firstColor) {
    // Colours follow the party palette from firstColor and wrap after six: five balloons starting
    // at 2 take entries 2, 3, 4, 5 and 0.
    for (size_t i = 0; i < spots.size(); ++i)
        balloon(p, QPointF(spots[i].x, spots[i].y), spots[i].radius, partyColors()[(firstColor + i) % 6],
                gather);
}

// The two bunches sit in opposite corners. Sizes rise through each list, so the largest balloon is
// painted last and lies in front. The second gathering point is 60 pixels below the canvas, which
// lets those strings run off the picture.
void balloonCorners(QPainter& p, Rng& rng) {
    balloonBunch(p, {{330, 70, 64}, {215, 245, 72}, {70, 335, 80}, {245, 95, 84}, {95, 150, 98}},
                 QPointF(190, 600), 0);
    balloonBunch(p,
                 {{S - 190, S - 420, 68},
                  {S - 330, S - 120, 70},
                  {S - 80, S - 140, 78},
                  {S - 250, S - 230, 86},
                  {S - 105, S - 310, 96}},
                 QPointF(S - 170, S + 60), 2);
    scatterConfetti(p, rng, 70, 70, partyColors());
}

void confettiEdges(QPainter& p, Rng& rng) {
    // kept to a narrow band so that none lands on a face
    scatterConfetti(p, rng, 700, 120, partyColors());
}

// The garlands start and end outside the canvas so that their ends are not seen. The two pastel
// ones also overlap in the middle, from x = 486 to x = 594, where both have an end 10 pixels above
// the top edge.
void buntingTop(QPainter& p, Rng& rng) {
    bunting(p, QPointF(-20, 20), QPointF(S + 20, 20), 150, 11, 70, partyColors());
    bunting(p, QPointF(-20, 70), QPointF(S * 0.55, -10), 70, 6, 52, pastelColors());
    bunting(p, QPointF(S * 0.45, -10), QPointF(S + 20, 80), 70, 6, 52, pastelColors());
    for (int corner : {2, 3})
        for (int i = 0; i < 40; ++i)
            confetti(p, cornerPoint(rng, corner, 220), rng.range(14, 26), rng.range(0, 360),
                     pick(rng, partyColors()), rng.below(4), rng.range(-1, 1));
}

// The painting order builds the depth: leaves first, large flowers over them, small blossoms last.
// Leaves reach a radius of 400 and large flowers only 330, so greenery shows around the outside of
// the cluster.
void flowerCluster(QPainter& p, Rng& rng, int corner, const std::vector<QColor>& petals) {
    for (int i = 0; i < 26; ++i) {
        QPointF at = cornerPoint(rng, corner, 400);
        leaf(p, at, rng.range(90, 150), rng.range(0, 360),
             i % 2 ? QColor(98, 160, 96) : QColor(130, 180, 110));
    }
    for (int i = 0; i < 12; ++i) {
        QPointF at = cornerPoint(rng, corner, 330);
        flower(p, at, rng.range(55, 100), pick(rng, petals), QColor(255, 196, 80), 5 + rng.below(3),
               rng.range(0, 72));
    }
    for (int i = 0; i < 16; ++i)
        flower(p, cornerPoint(rng, corner, 420), rng.range(16, 26), QColor(255, 250, 250),
               QColor(255, 210, 120), 5, rng.range(0, 72));
}

void floralCorners(QPainter& p, Rng& rng) {
    const std::vector<QColor> petals{QColor(255, 170, 190), QColor(255, 200, 170), QColor(250, 130, 160),
                                     QColor(255, 224, 230)};
    flowerCluster(p, rng, 0, petals);
    flowerCluster(p, rng, 2, petals);
}

void goldOrnate(QPainter& p, Rng&) {
    p.setPen(Qt::NoPen);
    p.setBrush(goldBrush());
    p.drawPath(borderRing(46, 30));
    // The line is 6 wide and centred at 68, so it covers 65 to 71. The band ends at 46, which
    // leaves 19 transparent pixels between the two.
    goldStroke(p, roundedRectPath(68, 26), 6);
    for (int corner = 0; corner < 4; ++corner) {
        // Corners are counted clockwise from the top left: 0 and 3 are on the left, 0 and 1 at the
        // top. The centre lies 96 pixels from both edges.
        QPointF c(corner == 0 || corner == 3 ? 96 : S - 96, corner < 2 ? 96 : S - 96);
        p.setPen(Qt::NoPen);
        p.setBrush(goldBrush());
        p.drawEllipse(c, 40, 40);
        p.setBrush(QColor(255, 248, 226));
        p.drawPath(star(c, 30, 12, 8, -90));
        QPainterPath curl;
        // The signs point from the corner towards the middle, so a single set of curl offsets
        // serves four mirrored corners. For corner 1, at (984, 96), sx is -1 and sy is 1, and the
        // first curl starts at (944, 96), on the rim of the disc.
        double sx = c.x() < S / 2 ? 1 : -1, sy = c.y() < S / 2 ? 1 : -1;
        curl.moveTo(c + QPointF(sx * 40, 0));
        curl.cubicTo(c + QPointF(sx * 140, sy * -10), c + QPointF(sx * 150, sy * 60),
                     c + QPointF(sx * 100, sy * 50));
        curl.moveTo(c + QPointF(0, sy * 40));
        curl.cubicTo(c + QPointF(sx * -10, sy * 140), c + QPointF(sx * 60, sy * 150),
                     c + QPointF(sx * 50, sy * 100));
        goldStroke(p, curl, 7);
    }
    // t takes the values 0.25, 0.5 and 0.75, and each puts one star on all four sides. The offset
    // of 23 is half the 46-pixel band, so the stars sit on its centre line.
    for (double t = 0.25; t < 0.8; t += 0.25)
        for (QPointF at : {QPointF(S * t + 67, 23), QPointF(S * t + 67, S - 23), QPointF(23, S * t + 67),
                           QPointF(S - 23, S * t + 67)}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 230));
            p.drawPath(star(at, 14, 5, 4, -90));
        }
}

void polaroid(QPainter& p, Rng&) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(253, 251, 246));
    // The wide bottom margin holds the caption. The faint outline drawn next repeats this opening,
    // so a change to one of these margins must also be made in the S - 112 and S - 276 below.
    p.drawPath(insetBorderRing(56, 56, 56, 220, 4));
    p.setPen(QPen(QColor(0, 0, 0, 30), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(56, 56, S - 112, S - 276));
    outlinedText(p, QPointF(S / 2, S - 112), "Happy Birthday", fonts::script(110), QColor(70, 62, 80),
                 QColor(255, 255, 255, 0), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 150));
    p.drawPath(heart(QPointF(S - 150, S - 120), 44));
    // Washi tape at two corners.
    for (auto [x, y, angle] : {std::tuple{110.0, 40.0, -35.0}, {S - 110, 40.0, 35.0}}) {
        // Moving and turning the painter lets the tape be drawn around its own centre, with the
        // same numbers for both corners. The restore is needed before the next pass, or the second
        // tape would be placed relative to the first.
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        p.setBrush(QColor(255, 200, 120, 210));
        p.drawRect(QRectF(-90, -26, 180, 52));
        p.setBrush(QColor(255, 255, 255, 110));
        // Nine dots, 20 pixels apart, run from -80 to 80 and so stay inside the tape's half width
        // of 90.
        for (int i = -4; i < 5; ++i)
            p.drawEllipse(QPointF(i * 20, 0), 5, 5);
        p.restore();
    }
}

void starsBorder(QPainter& p, Rng& rng) {
    for (int i = 0; i < 240; ++i) {
        QPointF at = edgePoint(rng, 170);
        // About one star in ten is enlarged by 1.8, which takes the largest from 40 to 72.
        double size = rng.range(10, 40) * (rng.chance(0.1) ? 1.8 : 1);
        // The second chance is drawn only when the first fails, so it divides the remaining 40
        // percent: about 60 percent amber, 20 percent cream and 20 percent orange.
        QColor color = rng.chance(0.6)   ? QColor(255, 206, 84)
                       : rng.chance(0.5) ? QColor(255, 250, 236)
                                         : QColor(255, 160, 60);
        p.setPen(QPen(color.darker(130), 2));
        // The gradient is in canvas coordinates, so it is built anew for each star, with its
        // bright centre moved up and to the left of the star's own.
        QRadialGradient shine(at - QPointF(size * 0.2, size * 0.2), size);
        shine.setColorAt(0, color.lighter(125));
        shine.setColorAt(1, color);
        p.setBrush(shine);
        p.drawPath(star(at, size, size * 0.45, 5, rng.range(-100, -80)));
    }
}

void heartsBorder(QPainter& p, Rng& rng) {
    const std::vector<QColor> reds{QColor(238, 48, 86), QColor(255, 104, 140), QColor(255, 170, 190),
                                   QColor(214, 30, 70), QColor(255, 214, 224)};
    for (int i = 0; i < 200; ++i) {
        QPointF at = edgePoint(rng, 150);
        double size = rng.range(30, 80);
        QColor color = pick(rng, reds);
        p.save();
        p.translate(at);
        p.rotate(rng.range(-25, 25));
        // The painter has already been moved to the heart, so the highlight is given relative to
        // (0, 0). It turns with the heart, and its brighter side tilts by the same angle.
        QRadialGradient shine(QPointF(-size * 0.2, -size * 0.2), size * 0.8);
        shine.setColorAt(0, color.lighter(130));
        shine.setColorAt(1, color);
        p.setPen(QPen(QColor(255, 255, 255, 200), 3));
        p.setBrush(shine);
        p.drawPath(heart(QPointF(0, 0), size));
        p.restore();
    }
}

void birthdayBanner(QPainter& p, Rng& rng) {
    ribbonBanner(p, QRectF(180, S - 210, S - 360, 130), QColor(232, 58, 96), "HAPPY BIRTHDAY",
                 fonts::display(104), QColor(255, 246, 230));
    for (int i = 0; i < 26; ++i) {
        // These are 26 attempts and not 26 stars, because a point that falls on the banner is
        // dropped without a replacement.
        QPointF at(rng.range(40, S - 40), rng.range(S - 300, S - 20));
        // The excluded area runs from (90, 830) to (990, 1050). The ribbon rectangle covers (180,
        // 870) to (900, 1000), so this leaves a margin of 90 at the sides, 40 above and 50 below.
        // Move the two together.
        if (QRectF(90, S - 250, S - 180, 220).contains(at)) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 206, 84));
        p.drawPath(star(at, rng.range(12, 24), 6));
    }
    // The garlands stop at 0.38 S and start again at 0.62 S, which keeps the top edge clear from
    // about x = 410 to x = 670.
    bunting(p, QPointF(-20, -6), QPointF(S * 0.38, -6), 110, 5, 56, partyColors());
    bunting(p, QPointF(S * 0.62, -6), QPointF(S + 20, -6), 110, 5, 56, partyColors());
}

void scallopedPastel(QPainter& p, Rng&) {
    const double inset = 90, r = 22;
    QPainterPath inner;
    inner.addRect(inset, inset, S - 2 * inset, S - 2 * inset);
    QPainterPath scallops;
    // The step is twice the radius, so neighbouring circles just touch and their halves form an
    // unbroken row of scallops.
    for (double t = inset; t <= S - inset + 1; t += 2 * r)
        for (QPointF c : {QPointF(t, inset), QPointF(t, S - inset), QPointF(inset, t), QPointF(S - inset, t)})
            scallops.addEllipse(c, r, r);
    QPainterPath outer;
    outer.addRect(0, 0, S, S);
    // The circles are first cut out of the opening, and what remains is cut out of the canvas. The
    // half of a circle that reaches inwards is thereby added to the band as a bump.
    QPainterPath band = outer.subtracted(inner.subtracted(scallops));
    QLinearGradient pink(0, 0, S, S);
    pink.setColorAt(0, QColor(255, 196, 214));
    pink.setColorAt(1, QColor(220, 200, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(pink);
    p.drawPath(band);
    p.setBrush(QColor(255, 255, 255, 220));
    for (double t = 40; t < S; t += 56)
        for (QPointF c : {QPointF(t, 40), QPointF(t, S - 40), QPointF(40, t), QPointF(S - 40, t)})
            p.drawEllipse(c, 8, 8);
}

void rainbowStripes(QPainter& p, Rng&) {
    const QColor stripes[] = {QColor(240, 80, 96),   QColor(255, 148, 64), QColor(255, 214, 72),
                              QColor(110, 200, 110), QColor(64, 180, 230), QColor(110, 120, 230),
                              QColor(176, 110, 220)};
    const double width = 13;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        p.setBrush(stripes[i]);
        // The wider ring minus the narrower one leaves a stripe 13 pixels wide. Stripe 0 covers 4
        // to 17 and stripe 6 covers 82 to 95, so neighbours meet without a gap.
        p.drawPath(borderRing(width * (i + 1) + 4, 70).subtracted(borderRing(width * i + 4, 70)));
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(borderRing(4, 0));
    p.setBrush(Qt::NoBrush);
    // Centred at 7 * 13 + 6 = 97 and 4 wide, the gold line starts at 95, exactly where the last
    // stripe ends.
    goldStroke(p, roundedRectPath(width * 7 + 6, 70), 4);
}

void frostingSprinkles(QPainter& p, Rng& rng) {
    QPainterPath drip;
    drip.moveTo(0, 0);
    drip.lineTo(S, 0);
    double x = S;
    drip.lineTo(S, 110);
    // Walks from right to left, one drip per pass. Clamping next to zero makes the last drip end
    // on the left edge, which also ends the loop; the path then closes straight up to its start.
    while (x > 0) {
        // depth places the control points, so a drip stops short of it. With both ends at 110 and
        // a depth of 200, the lowest point is (2 * 110 + 6 * 200) / 8 = 177.5.
        double width = rng.range(50, 110), depth = rng.range(120, 230);
        double next = std::max(0.0, x - width);
        drip.cubicTo(x, depth, next, depth, next, 100 + rng.range(0, 20));
        x = next;
    }
    drip.closeSubpath();
    QPainterPath bottom;
    bottom.moveTo(0, S);
    // The last arch begins at x = S and runs past the canvas. Control points 30 above the ends
    // raise each full arch by half of that, to S - 105.
    for (double bx = 0; bx <= S; bx += 60)
        bottom.quadTo(bx + 30, S - 120, bx + 60, S - 90);
    bottom.lineTo(S, S);
    bottom.closeSubpath();
    QLinearGradient icing(0, 0, 0, 230);
    icing.setColorAt(0, QColor(255, 156, 190));
    icing.setColorAt(1, QColor(255, 196, 214));
    p.setPen(Qt::NoPen);
    p.setBrush(icing);
    p.drawPath(drip);
    p.setBrush(QColor(255, 236, 214));
    p.drawPath(bottom);
    const std::vector<QColor> sprinkles{QColor(255, 255, 255), QColor(255, 206, 84),  QColor(72, 196, 240),
                                        QColor(132, 214, 94),  QColor(176, 110, 240), QColor(255, 87, 120)};
    // Draws a short line around the origin of the moved and turned painter; the round caps and the
    // wide pen give it the shape of a sugar sprinkle.
    auto sprinkle = [&](QPointF at) {
        p.save();
        p.translate(at);
        p.rotate(rng.range(0, 180));
        p.setPen(QPen(pick(rng, sprinkles), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-10, 0), QPointF(10, 0));
        p.restore();
    };
    // The icing reaches down to at least 100 between two drips, so centres limited to 95 keep
    // these sprinkles on it.
    for (int i = 0; i < 170; ++i)
        sprinkle(QPointF(rng.range(10, S - 10), rng.range(10, 95)));
    for (int i = 0; i < 110; ++i)
        sprinkle(QPointF(rng.range(10, S - 10), rng.range(S - 80, S - 10)));
}

void candlesRow(QPainter& p, Rng& rng) {
    for (int i = 0; i < 9; ++i) {
        // Nine candles share the width evenly, 112.5 pixels apart, from x = 90 to x = 990. Their
        // base point lies 10 pixels below the canvas, so the foot is not seen.
        double x = 90 + i * (S - 180) / 8.0;
        // The size falls by 12 for each place away from the middle: 230 for candle 4 and 182 for
        // the first and the last, before the random 10 either way.
        candle(p, QPointF(x, S + 10), 230 - std::abs(i - 4) * 12 + rng.range(-10, 10),
               partyColors()[size_t(i) % 6]);
    }
    outlinedText(p, QPointF(S / 2, 110), "Make a Wish", fonts::script(130), QColor(255, 250, 240),
                 QColor(210, 120, 40), 4);
    for (int i = 0; i < 10; ++i)
        glint(p, QPointF(rng.range(160, S - 160), rng.range(30, 200)), rng.range(24, 46),
              QColor(255, 220, 120));
}

void partyHats(QPainter& p, Rng& rng) {
    // The hats come in mirrored pairs: the right one of a pair takes the same distance from its
    // edge and the opposite angle, so adjust both to keep the balance.
    partyHat(p, QPointF(120, 40), 230, -35, QColor(72, 160, 240), QColor(255, 214, 72));
    partyHat(p, QPointF(250, -20), 170, -10, QColor(255, 87, 120), QColor(255, 255, 255));
    partyHat(p, QPointF(S - 120, 40), 230, 35, QColor(176, 110, 240), QColor(132, 214, 94));
    partyHat(p, QPointF(S - 250, -20), 170, 10, QColor(255, 184, 48), QColor(255, 87, 120));
    for (int i = 0; i < 70; ++i) {
        // The corner is chosen afresh for each piece, so the 70 are shared between the two corners
        // only roughly in half.
        QPointF at = rng.chance(0.5) ? cornerPoint(rng, 2, 260) : cornerPoint(rng, 3, 260);
        confetti(p, at, rng.range(16, 30), rng.range(0, 360), pick(rng, partyColors()), rng.below(4),
                 rng.range(-1, 1));
    }
    for (int i = 0; i < 40; ++i)
        confetti(p, QPointF(rng.range(360, S - 360), rng.range(0, 60)), rng.range(14, 24), rng.range(0, 360),
                 pick(rng, partyColors()), rng.below(4), rng.range(-1, 1));
}

// Draws a wave of constant width along a straight line. direction is not normalised, so its length
// multiplies length: (0.25, 1) stretches the streamer by about 3 percent.
void curlyStreamer(QPainter& p, QPointF from, QPointF direction, double length, double curl,
                   const QColor& color) {
    QPointF normal(-direction.y(), direction.x());
    QPainterPath path;
    path.moveTo(from);
    for (int i = 1; i <= 120; ++i) {
        double t = i / 120.0;
        // t * 5 * pi gives two and a half waves over the whole length. The offset is zero at the
        // start and at the end, and first reaches the full curl at t = 0.1. The 120 short lines,
        // 48 to a wave, look like a smooth curve.
        path.lineTo(from + direction * (length * t) + normal * (curl * std::sin(t * 5 * M_PI)));
    }
    p.setBrush(Qt::NoBrush);
    // The path is drawn twice: 20 wide in a darker shade, then 14 wide in the colour itself, which
    // leaves a 3-pixel rim on both sides.
    p.setPen(QPen(color.darker(130), 20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void streamers(QPainter& p, Rng& rng) {
    const auto& colors = partyColors();
    for (int i = 0; i < 6; ++i) {
        // The streamers lean further inwards the further they hang from the side. The right group
        // counts its colours backwards from 5, so the palette must have at least six entries.
        curlyStreamer(p, QPointF(30 + i * 26, -10), QPointF(0.05 * i, 1), rng.range(300, 440),
                      rng.range(18, 30), colors[size_t(i)]);
        curlyStreamer(p, QPointF(S - 30 - i * 26, -10), QPointF(-0.05 * i, 1), rng.range(300, 440),
                      rng.range(18, 30), colors[size_t(5 - i)]);
    }
    for (int i = 0; i < 5; ++i)
        curlyStreamer(p, QPointF(230 + i * 150, -10), QPointF(0, 1), rng.range(80, 150), 14,
                      colors[size_t(i + 1)]);
    scatterConfetti(p, rng, 90, 60, colors);
}

void neonSign(QPainter& p, Rng&) {
    QImage glowLayer = effects::transparentCanvas(int(S), int(S));
    // The same tubes are drawn twice, wide on the glow layer and narrow on the picture, so glow
    // and tube cannot drift apart. The render hint is set here because the layer's painter is a
    // new one without it.
    auto drawTubes = [](QPainter& q, double width, const QColor& letters) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(QColor(255, 70, 180), width));
        q.drawPath(roundedRectPath(54, 60));
        q.setPen(QPen(QColor(60, 220, 255), width));
        q.drawPath(roundedRectPath(86, 44));
        QPainterPath script;
        script.addText(0, 0, fonts::script(130), "Let's Party");
        // Text is added at its baseline, so its position is corrected by the centre of its
        // outline; the words end up centred on (540, 875) whatever the size of the font's letters.
        script.translate(QPointF(S / 2, S - 205) - script.boundingRect().center());
        q.setPen(QPen(QColor(255, 70, 180), width * 0.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        q.setBrush(letters);
        q.drawPath(script);
    };
    {
        // The inner block ends this painter before the layer is read for blurring.
        QPainter q(&glowLayer);
        drawTubes(q, 30, QColor(255, 70, 180));
    }
    // A wide blur at full strength gives the halo, and a tighter one at 0.8 brightens it close to
    // the tubes. The opacity must return to 1 before the tubes, or they would be drawn
    // translucent.
    p.drawImage(0, 0, effects::blurred(glowLayer, 22));
    p.setOpacity(0.8);
    p.drawImage(0, 0, effects::blurred(glowLayer, 8));
    p.setOpacity(1);
    drawTubes(p, 9, QColor(255, 214, 240));
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRectPath(54, 60));
    p.drawPath(roundedRectPath(86, 44));
}

void bokehLights(QPainter& p, Rng& rng) {
    const std::vector<QColor> lights{QColor(255, 200, 110), QColor(255, 140, 160), QColor(150, 200, 255),
                                     QColor(255, 230, 170), QColor(210, 160, 255)};
    for (int i = 0; i < 260; ++i)
        bokeh(p, edgePoint(rng, 190), rng.range(16, 60), pick(rng, lights), rng.range(0.5, 0.95));
    // The glints come after the lights, so they lie on top of them, and they keep closer to the
    // edge: a band of 120 against 190.
    for (int i = 0; i < 40; ++i)
        glint(p, edgePoint(rng, 120), rng.range(24, 50), QColor(255, 240, 200));
}

void lightString(QPainter& p, Rng& rng, QPointF from, QPointF to, double sag, int bulbs) {
    // Adds a parabola to the straight line between the ends. 4 * t * (1 - t) is 0 at both ends and
    // 1 in the middle, so the wire hangs exactly sag pixels below the line there.
    auto along = [&](double t) { return from + (to - from) * t + QPointF(0, sag * 4 * t * (1 - t)); };
    QPainterPath wire;
    wire.moveTo(from);
    for (int i = 1; i <= 60; ++i)
        wire.lineTo(along(i / 60.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 70, 60), 5));
    p.drawPath(wire);
    const std::vector<QColor> colors{QColor(255, 214, 100), QColor(255, 120, 140), QColor(120, 220, 255),
                                     QColor(160, 240, 140), QColor(255, 170, 80)};
    for (int i = 0; i < bulbs; ++i) {
        // The half step keeps bulbs away from the ends: with 7 bulbs the first is at 1/14 and the
        // last at 13/14. Two strings that share an end therefore have no bulbs on top of each
        // other.
        QPointF at = along((i + 0.5) / bulbs);
        QColor color = colors[size_t(i) % colors.size()];
        // The glow is painted before the cap and the glass so that both stay crisp on top of it.
        bokeh(p, at + QPointF(0, 26), 46, color, 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 80, 70));
        p.drawRoundedRect(QRectF(at.x() - 8, at.y() - 4, 16, 16), 3, 3);
        QRadialGradient glass(at + QPointF(-4, 22), 22);
        glass.setColorAt(0, Qt::white);
        glass.setColorAt(0.4, color.lighter(120));
        glass.setColorAt(1, color);
        p.setBrush(glass);
        p.drawEllipse(at + QPointF(0, 28), 13, 18);
    }
    (void)rng;
}

void fairyLights(QPainter& p, Rng& rng) {
    // The two upper strings share the point (S / 2, 30) and look like one wire tied up in the
    // middle. The lower string sags by 90, from S - 170 to S - 80.
    lightString(p, rng, QPointF(-20, 20), QPointF(S / 2, 30), 120, 7);
    lightString(p, rng, QPointF(S / 2, 30), QPointF(S + 20, 20), 120, 7);
    lightString(p, rng, QPointF(-20, S - 170), QPointF(S + 20, S - 170), 90, 13);
}

void giftBoxes(QPainter& p, Rng& rng) {
    // Later boxes stand in front: the second covers x = 200 to 240 of the first. Four of them end
    // at S - 20 as if on one floor, while the third ends at S - 240, just above the first one's
    // top at S - 230.
    giftBox(p, QRectF(20, S - 230, 220, 210), QColor(255, 87, 120), QColor(255, 214, 72));
    giftBox(p, QRectF(200, S - 170, 150, 150), QColor(72, 196, 240), QColor(255, 255, 255));
    giftBox(p, QRectF(60, S - 360, 130, 120), QColor(176, 110, 240), QColor(132, 214, 94));
    giftBox(p, QRectF(S - 250, S - 250, 230, 230), QColor(132, 214, 94), QColor(255, 87, 120));
    giftBox(p, QRectF(S - 360, S - 150, 130, 130), QColor(255, 184, 48), QColor(176, 110, 240));
    for (int i = 0; i < 80; ++i) {
        QPointF at = rng.chance(0.5) ? cornerPoint(rng, 0, 280) : cornerPoint(rng, 1, 280);
        confetti(p, at, rng.range(16, 28), rng.range(0, 360), pick(rng, partyColors()), rng.below(4),
                 rng.range(-1, 1));
    }
}

void filmStrip(QPainter& p, Rng&) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 22, 28));
    p.drawPath(insetBorderRing(120, 24, 120, 24, 10));
    p.setBrush(QColor(250, 246, 236));
    // Fifteen holes run down each side, from y = 30 to y = 1010. With a width of 52, starting at
    // 34 and at S - 86 leaves the same 34 pixels outside the holes on both sides.
    for (double y = 30; y < S - 30; y += 70)
        for (double x : {34.0, S - 86.0})
            p.drawRoundedRect(QRectF(x, y, 52, 38), 8, 8);
    p.setPen(QPen(QColor(255, 190, 80), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(120, 24, S - 240, S - 48), 10, 10);
}

void airmailStamp(QPainter& p, Rng&) {
    const double inset = 84;
    p.save();
    // The stripes are simple bands across the whole canvas; the clip is what keeps them out of the
    // opening.
    p.setClipPath(borderRing(inset, 6));
    // A stripe starts at d on the top edge and ends at d - S on the bottom edge. Values up to 2 *
    // S are therefore needed to reach the bottom right corner.
    for (double d = -S; d < 2 * S; d += 60) {
        p.setPen(Qt::NoPen);
        // The test is for a nonzero remainder, so it also holds for negative steps, where an odd
        // step gives -1. The colours go on alternating across d = 0.
        p.setBrush(int(d / 60) % 2 ? QColor(224, 60, 72) : QColor(40, 90, 180));
        p.drawPolygon(
            QPolygonF{QPointF(d, 0), QPointF(d + 30, 0), QPointF(d + 30 - S, S), QPointF(d - S, S)});
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 253, 248));
    // The difference of the two rings is a strip from 54 to 98. It hides the inner ends of the
    // stripes, which the clip lets run to 84, so they show only outside 54.
    p.drawPath(borderRing(inset + 14, 6).subtracted(borderRing(inset - 30, 6)));
    // Perforated edge: half holes punched into the outer rim.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode erases what was painted instead of adding colour. The centres lie on the edge, so
    // half of each circle falls outside the canvas. A step of 36 divides 1080 exactly, which puts
    // a hole on all four corners.
    for (double t = 0; t <= S; t += 36)
        for (QPointF c : {QPointF(t, 0), QPointF(t, S), QPointF(0, t), QPointF(S, t)})
            p.drawEllipse(c, 12, 12);
    // The mode is put back because anything drawn later with this painter would otherwise erase as
    // well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void watercolour(QPainter& p, Rng& rng) {
    QImage wash = effects::transparentCanvas(int(S), int(S));
    {
        // This block ends the painter before the layer is blurred.
        QPainter q(&wash);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        const std::vector<QColor> colors{QColor(255, 160, 190), QColor(170, 200, 255), QColor(255, 210, 150),
                                         QColor(200, 170, 250)};
        // a light wash that stays at the edges, clear of the faces in the middle
        for (int i = 0; i < 320; ++i) {
            QColor c = pick(rng, colors);
            // The alpha lies between 40 and 89, so overlapping blots mix and build up colour; the
            // blur then melts their outlines together.
            c.setAlpha(rng.below(50) + 40);
            q.setBrush(c);
            q.drawEllipse(edgePoint(rng, 80), rng.range(24, 60), rng.range(24, 60));
        }
    }
    p.drawImage(0, 0, effects::blurred(wash, 20));
    p.setPen(Qt::NoPen);
    // The gold specks go straight onto the picture after the blurred wash, so they stay sharp.
    for (int i = 0; i < 70; ++i) {
        QColor c = gold();
        c.setAlpha(220);
        p.setBrush(c);
        double r = rng.range(3, 11);
        p.drawEllipse(edgePoint(rng, 90), r, r);
    }
}

void goldDust(QPainter& p, Rng& rng, int corner) {
    const std::vector<QColor> golds{QColor(255, 214, 110), QColor(226, 170, 60), QColor(255, 236, 170),
                                    QColor(196, 140, 40)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 1400; ++i) {
        // cornerPoint spreads its points evenly over a disc, so the radius itself is varied to
        // gather the dust near the corner. A unit value of 0.5 gives 420 * 0.66, or about 277, and
        // smaller values shrink the disc further.
        QPointF at = cornerPoint(rng, corner, 420 * std::pow(rng.unit(), 0.6));
        p.setBrush(pick(rng, golds));
        double r = rng.range(1.5, 6);
        p.drawEllipse(at, r, r);
    }
    for (int i = 0; i < 14; ++i)
        glint(p, cornerPoint(rng, corner, 360), rng.range(30, 70), QColor(255, 220, 120));
}

void goldGlitterCorners(QPainter& p, Rng& rng) {
    goldDust(p, rng, 0);
    goldDust(p, rng, 2);
    goldStroke(p, roundedRectPath(30, 20), 4);
}

void cardWithWindow(QPainter& p, const QPainterPath& window, const QColor& card, const QColor& dots) {
    QPainterPath whole;
    whole.addRect(0, 0, S, S);
    QPainterPath cardShape = whole.subtracted(window);
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawPath(cardShape);
    p.save();
    // The dots cover the whole canvas, and the clip cuts them off at the window. It has to be
    // undone before the gold line, which lies half inside the window and would lose 6 of its 12
    // pixels.
    p.setClipPath(cardShape);
    p.setBrush(dots);
    for (double y = 20; y < S; y += 54)
        for (double x = (int(y / 54) % 2) * 27 + 20; x < S; x += 54)
            p.drawEllipse(QPointF(x, y), 7, 7);
    p.restore();
    goldStroke(p, window, 12);
}

void roundWindow(QPainter& p, Rng&) {
    QPainterPath window;
    // A radius of 450 leaves 90 pixels of card between the circle and the middle of each side.
    window.addEllipse(QPointF(S / 2, S / 2), 450, 450);
    cardWithWindow(p, window, QColor(170, 226, 210), QColor(255, 255, 255, 150));
}

void heartWindow(QPainter& p, Rng&) {
    cardWithWindow(p, heart(QPointF(S / 2, S / 2 + 10), 1000), QColor(255, 190, 206),
                   QColor(255, 255, 255, 150));
}

void wreath(QPainter& p, Rng& rng) {
    const QPointF c(S / 2, S / 2);
    const double radius = 470;
    for (int i = 0; i < 150; ++i) {
        // Leaves are 2.4 degrees apart and are moved by at most about 1.15 degrees, so they look
        // irregular without leaving gaps or changing places.
        double a = 2 * M_PI * i / 150 + rng.range(-0.02, 0.02);
        QPointF at = c + QPointF(std::cos(a), std::sin(a)) * (radius + rng.range(-30, 30));
        // Adding 90 degrees turns the direction from the centre into the direction along the ring,
        // and the random 35 either way ruffles the leaves.
        double tangent = qRadiansToDegrees(a) + 90 + rng.range(-35, 35);
        QColor green = rng.chance(0.5) ? QColor(88, 150, 90) : QColor(120, 176, 104);
        leaf(p, at, rng.range(60, 100), tangent, green);
    }
    const std::vector<QColor> petals{QColor(255, 170, 190), QColor(255, 255, 255), QColor(255, 204, 120)};
    for (int i = 0; i < 22; ++i) {
        double a = 2 * M_PI * (i + 0.5) / 22;
        flower(p, c + QPointF(std::cos(a), std::sin(a)) * radius, rng.range(24, 40), pick(rng, petals),
               QColor(240, 160, 60), 5, rng.range(0, 72));
    }
    // y grows downwards, so this offset puts the bow at the bottom of the ring. It is drawn last
    // to cover the leaves and flowers there.
    bow(p, c + QPointF(0, radius), 110, QColor(220, 50, 80));
}

void balloonArch(QPainter& p, Rng& rng) {
    auto along = [](double t) -> QPointF {
        // Up the left side, across the top, down the right side.
        const double side = S - 60, top = S - 120;
        // t is turned into a distance along the path, so balloons are spaced evenly on all three
        // parts. The total is 2 * 1020 + 960 = 3000; t = 0.5 gives 1500, which is 480 along the
        // top and so x = 540, the middle.
        double total = 2 * side + top, d = t * total;
        if (d < side) return {60, S - d};
        if (d < side + top) return {60 + (d - side), 60};
        return {S - 60, 60 + (d - side - top)};
    };
    const std::vector<QColor> colors{QColor(255, 255, 255), QColor(255, 170, 196), QColor(226, 178, 64),
                                     QColor(255, 120, 160)};
    for (int i = 0; i < 70; ++i) {
        // Neighbours are about 43 pixels apart on the path, less than the smallest diameter of 80,
        // so the balloons overlap into a solid arch even with the random shift.
        QPointF at = along((i + 0.5) / 70) + QPointF(rng.range(-26, 26), rng.range(-26, 26));
        double r = rng.range(40, 62);
        balloon(p, at, r, colors[size_t(i) % colors.size()], at + QPointF(0, r * 1.1));
    }
}

void polkaDots(QPainter& p, Rng&) {
    const QPainterPath ring = borderRing(90, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 44, 96));
    p.drawPath(ring);
    p.save();
    // Dots are laid over the whole canvas and cut at both rims of the ring. The clip ends before
    // the gold line, which straddles the inner rim.
    p.setClipPath(ring);
    p.setBrush(QColor(255, 255, 255));
    for (double y = 22; y < S; y += 44)
        for (double x = (int(y / 44) % 2) * 22 + 22; x < S; x += 44)
            p.drawEllipse(QPointF(x, y), 8, 8);
    p.restore();
    goldStroke(p, roundedRectPath(90, 50), 8);
}

void letteredTop(QPainter& p, Rng& rng) {
    const QString text = "HAPPY BIRTHDAY";
    const QFont font = fonts::display(150);
    // The whole text is measured once to find where a centred line starts. The letters are then
    // placed one by one, because each takes its own colour and height.
    QPainterPath measure;
    measure.addText(0, 0, font, text);
    double x = S / 2 - measure.boundingRect().width() / 2;
    for (int i = 0; i < text.size(); ++i) {
        QPainterPath letter;
        letter.addText(0, 0, font, text.mid(i, 1));
        // Letters move on by their advance and not by the width of their outline, which keeps the
        // font's own spacing.
        double advance = QFontMetricsF(font).horizontalAdvance(text.mid(i, 1));
        // The space draws nothing but still moves x and uses up index 5, so the B has index 6 and
        // takes the same colour as the first H.
        if (text[i] != ' ') {
            QPointF centre(x + advance / 2, 140 + (i % 2 ? 10 : -10));
            // The shadow is painted before the letter, 5 to the right and 7 down, so the letter
            // covers most of it.
            outlinedText(p, centre + QPointF(5, 7), text.mid(i, 1), font, QColor(0, 0, 0, 60),
                         QColor(0, 0, 0, 0), 0);
            outlinedText(p, centre, text.mid(i, 1), font, partyColors()[size_t(i) % 6], QColor(255, 255, 255),
                         6);
        }
        x += advance;
    }
    scatterConfetti(p, rng, 260, 90, partyColors());
}

void satinRibbon(QPainter& p, Rng&) {
    auto band = [&p](QRectF rect, bool horizontal) {
        // The gradient runs across the band and not along it, so the bright line in the middle
        // follows the ribbon's length and makes it look rounded.
        QLinearGradient satin(rect.topLeft(), horizontal ? rect.bottomLeft() : rect.topRight());
        satin.setColorAt(0, QColor(170, 20, 50));
        satin.setColorAt(0.35, QColor(240, 70, 100));
        satin.setColorAt(0.5, QColor(255, 140, 160));
        satin.setColorAt(0.65, QColor(230, 60, 90));
        satin.setColorAt(1, QColor(160, 16, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(satin);
        p.drawRect(rect);
    };
    band(QRectF(0, 110, S, 70), true);
    band(QRectF(S - 180, 0, 70, S), false);
    // The bow sits where the centre lines cross: the horizontal band spans y = 110 to 180 and the
    // vertical one x = S - 180 to S - 110, both with their middle at 145 from the edge.
    bow(p, QPointF(S - 145, 145), 170, QColor(226, 52, 84));
}

void nightSky(QPainter& p, Rng& rng) {
    const QPainterPath ring = borderRing(100, 60);
    QLinearGradient sky(0, 0, S, S);
    sky.setColorAt(0, QColor(26, 30, 80));
    sky.setColorAt(1, QColor(80, 40, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(ring);
    p.save();
    p.setClipPath(ring);
    // Stars are scattered over the whole canvas and the clip keeps those on the ring, roughly a
    // third of them, so the count is higher than what is seen.
    for (int i = 0; i < 300; ++i) {
        QPointF at(rng.range(0, S), rng.range(0, S));
        p.setBrush(QColor(255, 255, 240, rng.below(155) + 100));
        double r = rng.range(1, 3.5);
        p.drawEllipse(at, r, r);
    }
    for (int i = 0; i < 24; ++i)
        glint(p, edgePoint(rng, 90), rng.range(20, 44), QColor(255, 240, 200));
    // Ends the clip before the moon, which reaches past the 100-pixel ring and would be cut off.
    // It also brings back the empty pen set before the save.
    p.restore();
    QPainterPath moon;
    moon.addEllipse(QPointF(S - 150, 150), 95, 95);
    QPainterPath bite;
    // The circle cut out is smaller and moved right and up, which leaves a crescent that is
    // thickest at the lower left, where the light's centre also lies.
    bite.addEllipse(QPointF(S - 115, 120), 85, 85);
    QRadialGradient moonLight(QPointF(S - 180, 170), 120);
    moonLight.setColorAt(0, QColor(255, 250, 220));
    moonLight.setColorAt(1, QColor(255, 220, 140));
    p.setBrush(moonLight);
    p.drawPath(moon.subtracted(bite));
    goldStroke(p, roundedRectPath(100, 60), 5);
}

void candyStripes(QPainter& p, Rng&) {
    const QPainterPath ring = borderRing(70, 40);
    p.save();
    p.setClipPath(ring);
    p.fillRect(QRectF(0, 0, S, S), QColor(255, 252, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 40, 64));
    // Stripes lean the opposite way from those in airmailStamp: one starting at d on top ends at d
    // + S below, so starting at -S is what fills the bottom left corner.
    for (double d = -S; d < 2 * S; d += 64)
        p.drawPolygon(
            QPolygonF{QPointF(d, 0), QPointF(d + 30, 0), QPointF(d + 30 + S, S), QPointF(d + S, S)});
    p.restore();
    // The line is 10 wide around 76 and so covers 71 to 81, just inside the opening that begins at
    // 70. It is drawn after the clip is lifted, which would have hidden it.
    p.setPen(QPen(QColor(40, 150, 90), 10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRectPath(76, 36));
}

void celebrate(QPainter& p, Rng& rng) {
    goldStroke(p, roundedRectPath(36, 24), 10);
    goldStroke(p, roundedRectPath(58, 16), 3);
    QPainterPath word;
    word.addText(0, 0, fonts::script(150), "Celebrate");
    word.translate(QPointF(S / 2, S - 140) - word.boundingRect().center());
    // The white outline goes first; the gold fill then covers its inner half, leaving a rim 6
    // pixels wide around the letters.
    p.setPen(QPen(QColor(255, 255, 255), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(goldBrush());
    p.drawPath(word);
    for (int i = 0; i < 18; ++i)
        glint(p, edgePoint(rng, 110), rng.range(26, 56), QColor(255, 220, 120));
}

struct FrameDesign {
    Design draw;
    // Fine, light art (confetti, gold dust, gold lettering) is lost on the soft
    // card; its thumbnail is drawn over the dark one.
    bool darkThumbnail = false;
};

// The position in this table is the identity of a frame: entry i gives the number i + 1 in the
// file names and the seed of its random numbers. Append new designs at the end, since inserting
// one renumbers and reseeds all that follow.
const FrameDesign designs[] = {{balloonCorners},
                               {confettiEdges, true},
                               {buntingTop},
                               {floralCorners},
                               {goldOrnate},
                               {polaroid},
                               {starsBorder},
                               {heartsBorder},
                               {birthdayBanner},
                               {scallopedPastel},
                               {rainbowStripes},
                               {frostingSprinkles},
                               {candlesRow},
                               {partyHats},
                               {streamers},
                               {neonSign},
                               {bokehLights},
                               {fairyLights},
                               {giftBoxes},
                               {filmStrip},
                               {airmailStamp},
                               {watercolour},
                               {goldGlitterCorners, true},
                               {roundWindow},
                               {heartWindow},
                               {wreath},
                               {balloonArch},
                               {polkaDots},
                               {letteredTop},
                               {satinRibbon},
                               {nightSky},
                               {candyStripes},
                               {celebrate, true}};
// Stops the build when an entry is added or dropped, as a reminder that the contact sheets also
// count to 33.
static_assert(std::size(designs) == 33);

// Each design gets a fresh generator seeded from its index, so changing how many random values one
// design uses leaves the others as they were.
QImage renderFrame(int index) {
    QImage layer = effects::transparentCanvas(int(S), int(S));
    {
        // The painter must be finished before the layer is passed on for its shadow, hence the
        // block.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        Rng rng(1000 + uint64_t(index));
        designs[index].draw(p, rng);
    }
    // The shadow is added to the finished layer, so the designs need not draw one for the picture
    // as a whole.
    return effects::withDropShadow(layer, QPointF(3, 6), 14, 0.35);
}

} // namespace

// Nothing is drawn here; the work happens when a job's function is called. The captures are copies
// because outputDir and the loop variables may be gone by then. The first job renders entry 0 and
// passes on the names "frame1" and "frameThumb1".
std::vector<Job> frameJobs(const QString& outputDir) {
    std::vector<Job> jobs;
    for (int i = 0; i < int(std::size(designs)); ++i) {
        QString number = QString::number(i + 1);
        jobs.push_back({"frame" + number, [outputDir, i, number] {
                            QImage ground = designs[i].darkThumbnail ? backdrops::darkCard(int(S))
                                                                     : backdrops::softCard(int(S));
                            return saveOverlayAndThumbnail(renderFrame(i), ground, outputDir,
                                                           "frame" + number, "frameThumb" + number);
                        }});
    }
    return jobs;
}
