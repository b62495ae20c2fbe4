/*
 * Draws two square test pictures with QPainter and roughens them with a little repeatable noise.
 * Both are laid out on a canvas of 100 by 100 units that is scaled to the requested size, so the
 * composition is the same at any size. Shapes are painted from back to front, and the backgrounds
 * together cover the canvas because a new QImage starts with undefined pixels. The painter is
 * ended before the grain is added, since that step edits the pixel bytes directly.
 */
#include "SamplePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace transitions::samples {

namespace {

// Fine grain so that the pictures have texture like a photo.
void addGrain(QImage& image, int seed) {
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the change is -8 to 7. One change serves all
            // three colour channels, which alters brightness rather than hue, and alpha is left
            // alone.
            const int delta = int(state >> 28) - 8;
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar(std::clamp(row[4 * x + c] + delta, 0, 255));
        }
    }
}

} // namespace

QImage seaside(int size) {
    QImage image(size, size, QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 100.0, size / 100.0);
    QLinearGradient sky(0, 0, 0, 55);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 140));
    painter.fillRect(QRectF(0, 0, 100, 55), sky);
    QRadialGradient sun(QPointF(70, 40), 12);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.5, QColor(255, 220, 120));
    // The outer stop has alpha 0, so the glow fades into the sky and the corners of the filled
    // square do not show.
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    painter.fillRect(QRectF(55, 25, 30, 30), sun);
    QLinearGradient sea(0, 55, 0, 80);
    sea.setColorAt(0, QColor(30, 110, 150));
    sea.setColorAt(1, QColor(20, 60, 100));
    // The sea reaches down to 80 although the beach begins higher: the beach's curved edge dips to
    // just under 79, and a shorter sea would leave unpainted pixels there.
    painter.fillRect(QRectF(0, 55, 100, 25), sea);
    painter.setPen(QPen(QColor(220, 235, 245, 160), 0.5));
    for (int k = 0; k < 12; ++k) {
        const double y = 58 + k * 2;
        // The remainder scatters the waves in a fixed pattern, and each is one unit longer than
        // the last. For k = 2 the offset is 74 % 60 = 14, so the line runs from 19 to 36 at y =
        // 62.
        painter.drawLine(QPointF(5 + (k * 37) % 60, y), QPointF(20 + (k * 37) % 60 + k, y));
    }
    QPainterPath beach;
    beach.moveTo(0, 78);
    beach.cubicTo(30, 72, 60, 84, 100, 76);
    beach.lineTo(100, 100);
    beach.lineTo(0, 100);
    painter.fillPath(beach, QColor(230, 200, 150));
    // A palm tree on the left.
    painter.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(18, 88), QPointF(24, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 120, 50));
    for (int k = 0; k < 6; ++k) {
        // Saving and restoring keeps the moves and turns from adding up. Each leaf starts at the
        // top of the trunk, at angles from -150 to 100 degrees in steps of 50.
        painter.save();
        painter.translate(24, 40);
        painter.rotate(-150 + k * 50);
        painter.drawEllipse(QRectF(0, -2.5, 18, 5));
        painter.restore();
    }
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRectF(62, 86, 10, 6));
    painter.end();
    addGrain(image, 1);
    return image;
}

QImage birthdayTable(int size) {
    QImage image(size, size, QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 100.0, size / 100.0);
    QLinearGradient wall(0, 0, 100, 60);
    wall.setColorAt(0, QColor(120, 40, 110));
    wall.setColorAt(1, QColor(240, 120, 150));
    painter.fillRect(QRectF(0, 0, 100, 65), wall);
    painter.fillRect(QRectF(0, 65, 100, 35), QColor(110, 70, 40));
    const QColor balloonColours[] = {QColor(250, 220, 60), QColor(60, 170, 240), QColor(240, 60, 60),
                                     QColor(90, 210, 110)};
    for (int k = 0; k < 4; ++k) {
        // Centres are at x = 14, 38, 62 and 86, with every second balloon 9 units lower. The loop
        // count must match the number of colours above.
        const QPointF centre(14 + k * 24, 18 + (k % 2) * 9);
        painter.setPen(QPen(QColor(250, 250, 250), 0.4));
        painter.drawLine(centre + QPointF(0, 8), centre + QPointF(2, 40));
        painter.setPen(Qt::NoPen);
        QRadialGradient shine(centre - QPointF(2, 3), 9);
        shine.setColorAt(0, balloonColours[k].lighter(160));
        shine.setColorAt(1, balloonColours[k]);
        painter.setBrush(shine);
        painter.drawEllipse(centre, 7, 8.5);
    }
    painter.setBrush(QColor(250, 245, 235));
    painter.drawRoundedRect(QRectF(28, 55, 44, 28), 3, 3);
    painter.setBrush(QColor(230, 110, 160));
    painter.drawRect(QRectF(28, 62, 44, 4));
    painter.drawRect(QRectF(28, 72, 44, 4));
    for (int k = 0; k < 5; ++k) {
        // Candles stand at 34 to 66, centred on the cake, and their lower ends at 47 + 8 = 55 meet
        // its top edge.
        const double x = 34 + k * 8;
        painter.setBrush(QColor(80, 160, 230));
        painter.drawRect(QRectF(x - 0.8, 47, 1.6, 8));
        painter.setBrush(QColor(255, 200, 60));
        painter.drawEllipse(QPointF(x, 45.5), 1.2, 2);
    }
    painter.setPen(QColor(255, 255, 255));
    QFont font;
    // The size is in canvas units, so the painter's scale enlarges the text along with the
    // picture.
    font.setPixelSize(7);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 86, 100, 12), Qt::AlignCenter, "Happy Birthday");
    painter.end();
    addGrain(image, 2);
    return image;
}

} // namespace transitions::samples
