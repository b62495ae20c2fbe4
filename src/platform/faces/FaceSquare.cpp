#include "FaceSquare.h"

#include <algorithm>
#include <cmath>

namespace FaceSquare {
namespace {

// Room kept around a face when there is space for it, in fractions of the face's own size.
constexpr double hairRoom = 0.35, chinRoom = 0.5, sideRoom = 0.2;

// The faces in the photo's pixels, clipped to it; empty boxes dropped.
std::vector<QRectF> inPixels(QSizeF size, const std::vector<QRectF>& faces) {
    std::vector<QRectF> boxes;
    const QRectF photo(QPointF(0, 0), size);
    for (const QRectF& face : faces) {
        const QRectF box = QRectF(face.x() * size.width(), face.y() * size.height(),
                                  face.width() * size.width(), face.height() * size.height())
                               .intersected(photo);
        if (box.width() > 0 && box.height() > 0) boxes.push_back(box);
    }
    return boxes;
}

// The largest group of faces that fit together along the long side in a window of `side`:
// most faces, then the most face area, then the group nearest the centre.
std::vector<QRectF> largestGroup(const std::vector<QRectF>& boxes, bool tall, double side, double length) {
    const auto lo = [tall](const QRectF& r) { return tall ? r.top() : r.left(); };
    const auto hi = [tall](const QRectF& r) { return tall ? r.bottom() : r.right(); };
    std::vector<QRectF> best;
    double bestArea = 0, bestDistance = 0;
    for (const QRectF& first : boxes) {
        const double start = lo(first);
        std::vector<QRectF> group;
        double area = 0, from = start, to = start;
        for (const QRectF& box : boxes)
            if (lo(box) >= start && hi(box) <= start + side) {
                group.push_back(box);
                area += box.width() * box.height();
                to = std::max(to, hi(box));
            }
        const double distance = std::abs((from + to) / 2 - length / 2);
        const bool better = group.size() > best.size() ||
                            (group.size() == best.size() &&
                             (area > bestArea || (area == bestArea && distance < bestDistance)));
        if (better) {
            best = std::move(group);
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

QRectF unite(const std::vector<QRectF>& boxes) {
    QRectF all;
    for (const QRectF& box : boxes)
        all = all.isNull() ? box : all.united(box);
    return all;
}

struct Placement {
    std::vector<QRectF> held; // the faces the square holds
    double start = 0;         // where the square starts along the long side
    double centred = 0;       // where the centred square starts
};

Placement placeSquare(QSizeF size, const std::vector<QRectF>& faces) {
    Placement placement;
    const bool tall = size.height() > size.width();
    const double side = std::min(size.width(), size.height());
    const double length = std::max(size.width(), size.height());
    placement.centred = placement.start = (length - side) / 2;
    const std::vector<QRectF> boxes = inPixels(size, faces);
    if (boxes.empty() || !(side > 0)) return placement;
    placement.held = largestGroup(boxes, tall, side, length);
    const QRectF faceArea = unite(placement.held);
    double lo = tall ? faceArea.top() : faceArea.left();
    double hi = tall ? faceArea.bottom() : faceArea.right();
    // With room for hair and chin (or to the sides) when it fits.
    double roomLo = lo, roomHi = hi;
    for (const QRectF& box : placement.held) {
        roomLo = std::min(roomLo,
                          tall ? box.top() - hairRoom * box.height() : box.left() - sideRoom * box.width());
        roomHi = std::max(roomHi, tall ? box.bottom() + chinRoom * box.height()
                                       : box.right() + sideRoom * box.width());
    }
    roomLo = std::max(roomLo, 0.0);
    roomHi = std::min(roomHi, length);
    if (roomHi - roomLo <= side) {
        lo = roomLo;
        hi = roomHi;
    }
    // As near the centre as holding [lo, hi] allows, inside the photo.
    placement.start = std::clamp(placement.centred, hi - side, lo);
    placement.start = std::clamp(placement.start, 0.0, length - side);
    return placement;
}

} // namespace

QRectF place(QSizeF size, const std::vector<QRectF>& faces) {
    const Placement placement = placeSquare(size, faces);
    // Less than half a pixel off the centre: the centred square itself.
    if (placement.held.empty() || std::abs(placement.start - placement.centred) < 0.5) return {};
    if (size.height() > size.width())
        return QRectF(0, placement.start / size.height(), 1, size.width() / size.height());
    return QRectF(placement.start / size.width(), 0, size.height() / size.width(), 1);
}

QPointF focus(QSizeF size, const std::vector<QRectF>& faces) {
    const Placement placement = placeSquare(size, faces);
    if (placement.held.empty()) return {0.5, 0.5};
    const QPointF centre = unite(placement.held).center();
    return {centre.x() / size.width(), centre.y() / size.height()};
}
} // namespace FaceSquare
