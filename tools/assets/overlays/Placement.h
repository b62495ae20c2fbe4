#pragma once
// Random placement of decorations on a square picture of side `size`. The
// falloff exponent crowds points towards the edge or corner: 0.5 spreads them
// evenly over the area, larger values pull them in.
#include "Rng.h"

#include <QPointF>
#include <cmath>

namespace placement {

inline QPointF nearEdge(Rng& rng, double size, double band, double falloff) {
    double depth = band * std::pow(rng.unit(), falloff), along = rng.range(0, size);
    switch (rng.below(4)) {
    case 0:
        return {along, depth};
    case 1:
        return {along, size - depth};
    case 2:
        return {depth, along};
    default:
        return {size - depth, along};
    }
}

// Corners count from 0 at the top left, clockwise.
inline QPointF nearCorner(Rng& rng, double size, int corner, double radius, double falloff) {
    double r = radius * std::pow(rng.unit(), falloff), a = rng.range(0, M_PI / 2);
    QPointF offset(r * std::cos(a), r * std::sin(a));
    switch (corner) {
    case 0:
        return offset;
    case 1:
        return {size - offset.x(), offset.y()};
    case 2:
        return {size - offset.x(), size - offset.y()};
    default:
        return {offset.x(), size - offset.y()};
    }
}

} // namespace placement
