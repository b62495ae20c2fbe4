#pragma once
// Small decorative shapes shared by the artwork: stars, hearts, sparkles,
// confetti and swashes.
#include "Random.h"

#include "../StarPath.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace Ornaments {
using shapes::star;
QPainterPath heart(QPointF centre, double size);
// A four-pointed twinkle.
QPainterPath sparkle(QPointF centre, double size);
// Confetti pieces (dots, strips and squiggles) scattered over `area`, avoiding nothing.
void confetti(QPainter& p, const QRectF& area, int count, const std::vector<QColor>& colours, Random& random,
              double scale = 1.0);
// A calligraphic flourish under a line of text, tapering at both ends.
void swash(QPainter& p, const QRectF& span, const QColor& colour, double thickness);
// A string of triangular party flags hanging between two points.
void bunting(QPainter& p, QPointF from, QPointF to, double sag, int flags,
             const std::vector<QColor>& colours);
// Soft out-of-focus light discs, as in a party photo, scattered over `area`.
void bokeh(QPainter& p, const QRectF& area, int count, const std::vector<QColor>& colours, Random& random,
           double minRadius, double maxRadius);
} // namespace Ornaments
