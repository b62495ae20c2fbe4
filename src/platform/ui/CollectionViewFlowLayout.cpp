/*
 * Works out frames from sizes alone and touches no widgets. One loop serves both scroll
 * directions, because Axes translates between across and along and turns the result back into x
 * and y. Each pass takes as many items as fit, spaces them, then moves on by the line's depth.
 */
#include "CollectionViewFlowLayout.h"

#include <algorithm>

namespace {
// Coordinates along the cross axis ("across", where a line fills up) and the scroll axis ("along").
struct Axes {
    bool horizontal;
    double across(QSizeF s) const { return horizontal ? s.height() : s.width(); }
    double along(QSizeF s) const { return horizontal ? s.width() : s.height(); }
    QRectF frame(double acrossPos, double alongPos, QSizeF s) const {
        return horizontal ? QRectF(alongPos, acrossPos, s.width(), s.height())
                          : QRectF(acrossPos, alongPos, s.width(), s.height());
    }
};
} // namespace

CollectionViewFlowLayout::Placement CollectionViewFlowLayout::place(const QList<QSizeF>& sizes, QSizeF bounds,
                                                                    const QMarginsF& insets,
                                                                    double lineSpacing,
                                                                    double interitemSpacing) const {
    const Axes axes{scrollDirection == Horizontal};
    const double acrossStart = axes.horizontal ? insets.top() : insets.left();
    const double acrossRoom = axes.across(bounds) - (axes.horizontal ? insets.top() + insets.bottom()
                                                                     : insets.left() + insets.right());
    double along = axes.horizontal ? insets.left() : insets.top();

    Placement result;
    int first = 0;
    while (first < sizes.size()) {
        // Fill one line.
        int end = first;
        double used = 0, lineDepth = 0;
        while (end < sizes.size()) {
            const double next = used + (end > first ? interitemSpacing : 0) + axes.across(sizes[end]);
            // The first item of a line is accepted whatever its size, so an oversized item gets
            // its own line and the outer loop always advances.
            if (end > first && next > acrossRoom) break;
            used = next;
            lineDepth = std::max(lineDepth, axes.along(sizes[end]));
            ++end;
        }
        const int count = end - first;
        const bool full = end < sizes.size();
        // Spare room is shared between the gaps. With room 320, items 90 wide and spacing 10,
        // three items use 290, so the gap becomes 10 + 30 / 2 = 25 and the third ends at 320.
        const double gap =
            full && count > 1 ? interitemSpacing + (acrossRoom - used) / (count - 1) : interitemSpacing;
        double across = acrossStart;
        for (int i = first; i < end; ++i) {
            result.frames << axes.frame(across, along + (lineDepth - axes.along(sizes[i])) / 2, sizes[i]);
            across += axes.across(sizes[i]) + gap;
        }
        along += lineDepth;
        first = end;
        if (first < sizes.size()) along += lineSpacing;
    }
    along += axes.horizontal ? insets.right() : insets.bottom();
    result.contentSize =
        axes.horizontal ? QSizeF(along, axes.across(bounds)) : QSizeF(axes.across(bounds), along);
    return result;
}
