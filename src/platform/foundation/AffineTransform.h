#pragma once
// 2-D affine transform in row-vector form:
//   x' = a·x + c·y + tx,   y' = b·x + d·y + ty.
// concat(t1, t2) applies t1 first, then t2.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` in a y-up system (clockwise on a y-down screen).
    static AffineTransform rotation(double radians);

    static AffineTransform concat(const AffineTransform& first, const AffineTransform& then);
    AffineTransform inverted() const; // identity when not invertible

    QPointF apply(QPointF p) const { return {a * p.x() + c * p.y() + tx, b * p.x() + d * p.y() + ty}; }
    // Size after the linear part, as absolute width and height.
    QSizeF applyToSize(QSizeF s) const;
    QRectF applyToRect(const QRectF& r) const; // bounding box of the transformed corners

    bool isIdentity() const { return *this == identity(); }
    QTransform toQTransform() const { return QTransform(a, b, c, d, tx, ty); }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};
