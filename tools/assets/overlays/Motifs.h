#pragma once
// Festive drawing motifs shared by frames, themes, glitter and thumbnails.
// Every motif draws with the painter's current transform; sizes are in pixels.
#include "../StarPath.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <vector>

namespace motifs {

// Party colours, bright but not harsh.
const std::vector<QColor>& partyColors();
const std::vector<QColor>& pastelColors();
QColor gold();

using shapes::star;
QPainterPath heart(QPointF centre, double size);

// A glossy balloon centred at `centre` whose string ends at `stringEnd`.
void balloon(QPainter& p, QPointF centre, double radius, const QColor& color, QPointF stringEnd);
// One confetti piece: 0 strip, 1 disc, 2 curl, 3 triangle; `flip` in [-1, 1] squashes it as if turning.
void confetti(QPainter& p, QPointF centre, double size, double angleDegrees, const QColor& color, int kind,
              double flip = 1);
// A four-pointed sparkle with a soft glow.
void glint(QPainter& p, QPointF centre, double size, const QColor& color);
// A soft round out-of-focus light.
void bokeh(QPainter& p, QPointF centre, double radius, const QColor& color, double opacity);
void flower(QPainter& p, QPointF centre, double radius, const QColor& petal, const QColor& heartColor,
            int petals, double rotationDegrees);
void leaf(QPainter& p, QPointF base, double length, double angleDegrees, const QColor& color);
// A satin bow with two loops and two tails, knotted at `knot`.
void bow(QPainter& p, QPointF knot, double size, const QColor& color);
void giftBox(QPainter& p, QRectF box, const QColor& paper, const QColor& ribbon);
void partyHat(QPainter& p, QPointF tip, double height, double angleDegrees, const QColor& color,
              const QColor& stripe);
void candle(QPainter& p, QPointF base, double height, const QColor& color);
// Text with a coloured outline and fill, centred on `centre`.
void outlinedText(QPainter& p, QPointF centre, const QString& text, const QFont& font, const QBrush& fill,
                  const QColor& outline, double outlineWidth);
// A ribbon banner with folded tails, its text centred on it.
void ribbonBanner(QPainter& p, QRectF body, const QColor& color, const QString& text, const QFont& font,
                  const QColor& textColor);
// Triangular pennants hung along a sagging string from `from` to `to`.
void bunting(QPainter& p, QPointF from, QPointF to, double sag, int flags, double flagSize,
             const std::vector<QColor>& colors);

} // namespace motifs
