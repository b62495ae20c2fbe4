#pragma once

// The columns of a row that lie within some distance of the picture's vertical centre line, found
// exactly: a shape centred in the picture (a circle) covers one run of each row, so a kernel can
// copy the pixels fully inside or fully outside it and shade only its edge.

#include <algorithm>
#include <cmath>

namespace transitions {

// Columns [begin, end); empty when begin == end.
struct Span {
    int begin, end;
    bool empty() const { return begin >= end; }
};

// The run of columns of a row of `width` pixels where inside(i) holds. The predicate must grow no
// weaker towards the centre: if it holds at a column, it holds at every column nearer the middle of
// the row, as a test of a distance from the centre line (computed from a rounded x that grows with
// i) does. `halfWidth` estimates the run's half width in pixels (negative or NaN: probably none);
// the ends are then settled by testing the columns there, so a rough estimate costs time, never
// accuracy.
template <class Inside> Span centredSpan(int width, double halfWidth, Inside&& inside) {
    // The two columns nearest the middle (one for an odd width): the run, if any, holds one of them.
    const int middleLeft = (width - 1) / 2, middleRight = width / 2;
    const bool none = !(halfWidth >= 0);
    const auto clampTo = [](double v, int low, int high) {
        return int(std::clamp(v, double(low), double(high)));
    };
    // Left half [0, middleLeft]: outside, then inside. The first inside column, middleLeft + 1 if none.
    int begin = none ? middleLeft + 1 : clampTo(std::ceil(0.5 * width - halfWidth - 0.5), 0, middleLeft + 1);
    while (begin > 0 && inside(begin - 1))
        --begin;
    while (begin <= middleLeft && !inside(begin))
        ++begin;
    // Right half [middleRight, width): inside, then outside. The first outside column.
    int end = none ? middleRight : clampTo(std::floor(0.5 * width + halfWidth - 0.5) + 1, middleRight, width);
    while (end > middleRight && !inside(end - 1))
        --end;
    while (end < width && inside(end))
        ++end;
    if (begin > middleLeft) begin = middleRight; // nothing on the left: the run starts at the middle
    return {begin, std::max(begin, end)};
}

// Estimate for centredSpan: half the chord, in pixels of a row `width` wide, that a disc of `radius`
// (in uv units) centred in the picture cuts from the row `dy` (uv) above or below its centre;
// negative when the row misses the disc.
inline double chordHalfWidth(double radius, double dy, int width) {
    const double across = radius * radius - dy * dy;
    return radius >= 0 && across >= 0 ? std::sqrt(across) * width : -1.0; // NaN: none
}

} // namespace transitions
