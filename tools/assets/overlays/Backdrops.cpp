/*
 * Paints square pictures of any requested size, each on its own opaque canvas. The cards are a
 * radial glow measured in fractions of the image width, and the crossed circle is added on top of
 * the soft card. The two scenes are laid out in a 300 by 300 space that the painter scales to the
 * real size. They are built from back to front, so the order of the drawing steps decides what
 * hides what.
 */
#include "Backdrops.h"

#include "ImageEffects.h"
#include "Motifs.h"
#include "Rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace backdrops {

namespace {

// A new QImage has undefined pixels; the white fill also makes the picture opaque before anything
// is blended over it.
QImage canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The glow sits a little above the middle. The bottom corners are about 0.77 of the width away
// from it, close to the radius of 0.8, so they almost reach the edge colour, while the top corners
// stay a little nearer to the centre colour.
void radialCard(QImage& image, const QColor& centre, const QColor& edge) {
    QPainter p(&image);
    const double s = image.width();
    QRadialGradient glow(QPointF(s * 0.5, s * 0.42), s * 0.8);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    p.fillRect(image.rect(), glow);
}

} // namespace

QImage softCard(int size) {
    QImage image = canvas(size);
    radialCard(image, QColor(250, 247, 244), QColor(214, 208, 220));
    return image;
}

QImage darkCard(int size) {
    QImage image = canvas(size);
    radialCard(image, QColor(70, 48, 96), QColor(18, 16, 40));
    return image;
}

QImage sunsetBeach(int size) {
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in units of a 300 unit square; at size 150 each unit is half a
    // pixel.
    p.scale(size / 300.0, size / 300.0);
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(66, 54, 138));
    sky.setColorAt(0.45, QColor(232, 110, 130));
    sky.setColorAt(0.8, QColor(255, 178, 102));
    sky.setColorAt(1, QColor(255, 214, 150));
    p.fillRect(QRectF(0, 0, 300, 190), sky);
    // Glow and disc are centred just above y 170, where the sea starts. The sea is painted later
    // and hides their lower halves, so the sun appears to be setting.
    QRadialGradient sun(QPointF(190, 168), 70);
    sun.setColorAt(0, QColor(255, 246, 200));
    sun.setColorAt(0.3, QColor(255, 220, 130, 230));
    sun.setColorAt(1, QColor(255, 180, 100, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(190, 168), 70, 70);
    p.setBrush(QColor(255, 240, 190));
    p.drawEllipse(QPointF(190, 170), 26, 26);
    // Soft clouds.
    p.setBrush(QColor(255, 190, 180, 120));
    // Only the first entry names std::tuple; the list takes its type from it and the other entries
    // are converted.
    for (auto [x, y, w] : {std::tuple{40.0, 60.0, 70.0}, {230.0, 80.0, 90.0}, {120.0, 110.0, 60.0}})
        p.drawRoundedRect(QRectF(x, y, w, 9), 4.5, 4.5);
    QLinearGradient sea(0, 170, 0, 230);
    sea.setColorAt(0, QColor(90, 80, 150));
    sea.setColorAt(1, QColor(40, 120, 160));
    p.setBrush(sea);
    p.drawRect(QRectF(0, 170, 300, 70));
    p.setBrush(QColor(255, 220, 160, 150));
    // The sun's reflection is seven bars that shrink from 60 to 30 units on the way down. Each
    // moves 3 to the right to stay centred near x 190, and every second one is pushed 10 to the
    // left for a broken look: bar 1 starts at 153 and bar 2 at 166.
    for (int i = 0; i < 7; ++i)
        p.drawRoundedRect(QRectF(190 - 30 + i * 3 - i % 2 * 10, 176 + i * 7, 60 - i * 5, 2.5), 1, 1);
    QPainterPath sand;
    sand.moveTo(0, 228);
    // The curve stays above y 240, so the sand covers the straight lower edge of the sea.
    sand.cubicTo(80, 215, 200, 238, 300, 222);
    sand.lineTo(300, 300);
    sand.lineTo(0, 300);
    QLinearGradient sandShade(0, 220, 0, 300);
    sandShade.setColorAt(0, QColor(246, 206, 158));
    sandShade.setColorAt(1, QColor(214, 160, 110));
    p.setBrush(sandShade);
    p.drawPath(sand);
    p.setPen(QPen(QColor(255, 255, 255, 180), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath foam;
    foam.moveTo(0, 230);
    // This is the sand's edge moved down by 2 units, so the foam follows it exactly.
    foam.cubicTo(80, 217, 200, 240, 300, 224);
    p.drawPath(foam);
    // A palm in silhouette.
    p.setPen(QPen(QColor(52, 30, 52), 6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(58, 262);
    trunk.cubicTo(60, 200, 48, 150, 70, 96);
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 30, 52));
    // Each frond is drawn along the x axis from the top of the trunk and then turned; -80 points
    // almost straight up. Saving and restoring keeps the angles from adding up.
    for (double angle : {-160.0, -125.0, -80.0, -40.0, -5.0, 30.0}) {
        p.save();
        p.translate(70, 96);
        p.rotate(angle);
        QPainterPath frond;
        frond.moveTo(0, 0);
        frond.cubicTo(25, -14, 50, -6, 62, 12);
        frond.cubicTo(46, 2, 24, 0, 0, 4);
        p.drawPath(frond);
        p.restore();
    }
    return image;
}

QImage birthdayCake(int size) {
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 300.0, size / 300.0);
    QLinearGradient wall(0, 0, 0, 200);
    wall.setColorAt(0, QColor(120, 200, 210));
    wall.setColorAt(1, QColor(180, 230, 226));
    p.fillRect(QRectF(0, 0, 300, 210), wall);
    Rng rng(7);
    for (int i = 0; i < 26; ++i) {
        QColor c = motifs::partyColors()[size_t(rng.below(6))];
        c.setAlpha(150);
        motifs::confetti(p, QPointF(rng.range(0, 300), rng.range(0, 150)), rng.range(6, 10),
                         rng.range(0, 180), c, rng.below(4));
    }
    motifs::bunting(p, QPointF(-10, 18), QPointF(310, 18), 30, 9, 20, motifs::partyColors());
    QLinearGradient table(0, 205, 0, 300);
    table.setColorAt(0, QColor(255, 236, 214));
    table.setColorAt(1, QColor(238, 196, 170));
    p.fillRect(QRectF(0, 205, 300, 95), table);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(150, 248), 110, 16);
    p.setBrush(QColor(250, 250, 252));
    p.drawEllipse(QPointF(150, 240), 104, 18);
    // Two tiers with cream drips.
    auto tier = [&p](QRectF body, const QColor& sponge, const QColor& cream) {
        p.setBrush(sponge);
        p.drawRect(body);
        p.drawEllipse(QPointF(body.center().x(), body.bottom()), body.width() / 2, 9);
        p.setBrush(cream);
        p.drawEllipse(QPointF(body.center().x(), body.top()), body.width() / 2, 9);
        QPainterPath drip;
        drip.moveTo(body.left(), body.top());
        const int drops = 9;
        for (int i = 0; i < drops; ++i) {
            double x0 = body.left() + body.width() * i / drops,
                   x1 = body.left() + body.width() * (i + 1) / drops;
            // Gives uneven drips without random numbers: 12, 20, 28, 16, 24 and then the same
            // again. The curve covers three quarters of that depth, so 28 ends 27 units below the
            // tier's top.
            double depth = 12 + (i * 7 % 5) * 4;
            drip.lineTo(x0, body.top() + 6);
            drip.cubicTo(x0, body.top() + depth + 6, x1, body.top() + depth + 6, x1, body.top() + 6);
        }
        drip.lineTo(body.right(), body.top());
        drip.closeSubpath();
        p.drawPath(drip);
    };
    // The lower tier goes first, because the foot of the upper one reaches y 183 and overlaps its
    // top at 176.
    tier(QRectF(76, 176, 148, 58), QColor(242, 140, 170), QColor(255, 246, 236));
    tier(QRectF(100, 128, 100, 46), QColor(255, 196, 110), QColor(255, 246, 236));
    p.setBrush(QColor(230, 60, 90));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(108 + i * 21, 126), 5, 5);
    // Uses the first four party colours, so the list must have at least that many.
    for (int i = 0; i < 4; ++i)
        motifs::candle(p, QPointF(122 + i * 19, 124), 34, motifs::partyColors()[size_t(i)]);
    return image;
}

QImage noneCard(int size) {
    QImage image = softCard(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size, r = s * 0.25;
    const QPointF c(s / 2, s / 2);
    p.setPen(QPen(QColor(150, 140, 160), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // Places the ends of the bar exactly on the circle at 45 degrees: at size 200 the radius is 50
    // and d is about 35.4.
    const double d = r * std::sqrt(0.5);
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    return image;
}

} // namespace backdrops
