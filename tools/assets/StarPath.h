#pragma once
// A star outline shared by the artwork and overlay generators: `points` tips at
// radius `outer`, notches at `inner`, the first tip at `rotationDegrees`
// (-90 points it straight up).
#include <QPainterPath>
#include <QtMath>

namespace shapes {
inline QPainterPath star(QPointF centre, double outer, double inner, int points = 5,
                         double rotationDegrees = -90) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = qDegreesToRadians(rotationDegrees + 180.0 * i / points);
        const double r = i % 2 ? inner : outer;
        const QPointF at = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        i ? path.lineTo(at) : path.moveTo(at);
    }
    path.closeSubpath();
    return path;
}
} // namespace shapes
