/*
 * Builds rotations, products and inverses of 2-D transforms and maps sizes and rectangles through
 * them. Each function returns a new value and leaves its inputs alone. Points are row vectors, so
 * products read left to right.
 */
#include "AffineTransform.h"

#include <algorithm>
#include <cmath>

AffineTransform AffineTransform::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // Snap the tiny residues of quarter turns so that 90° gives exact 0/±1.
    auto snap = [](double v) { return std::abs(v) < 1e-15 ? 0.0 : v; };
    return {snap(cs), snap(sn), snap(-sn), snap(cs), 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    // Only an exact zero counts as singular: scale(0, 1) comes back as the identity.
    if (det == 0) return identity();
    // Scale 2 with tx = 10 has det 4 and inverts to scale 0.5 with tx = -20 / 4 = -5.
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

QSizeF AffineTransform::applyToSize(QSizeF s) const {
    return {std::abs(a * s.width() + c * s.height()), std::abs(b * s.width() + d * s.height())};
}

QRectF AffineTransform::applyToRect(const QRectF& r) const {
    QPointF pts[4] = {apply(r.topLeft()), apply(r.topRight()), apply(r.bottomLeft()), apply(r.bottomRight())};
    double x0 = pts[0].x(), x1 = x0, y0 = pts[0].y(), y1 = y0;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}
