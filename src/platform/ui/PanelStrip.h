#pragma once
// The sideways strip of catalogue items in a tool panel. Items sit in a row
// from x = 5 at one y, width and height, a fixed gap apart, each tagged with
// its catalogue index. They are built in index order, one item per turn of the
// event loop (strips filling at once take turns), so a long catalogue or a
// screen of strips never holds the screen up and taps may arrive meanwhile.
#include "ScrollStrip.h"

#include <QRectF>
#include <QString>
#include <functional>

class QLabel;
class ThumbnailButton;

// Where a strip's items go, in points.
struct StripGeometry {
    double y, width, height, gap;
};

namespace PanelStrip {
constexpr double firstItemX = 5;

// Builds item `index` for the place `frame`; the strip then adds it there and
// tags it. The factory may add further views of its own (a caption) to the strip.
using ItemFactory = std::function<QWidget*(qint64 index, const QRectF& frame)>;

// Lays `strip` over the whole of `panel` (following its size) and queues items
// 0 … count − 1. Before each item `*counter` takes its index; after it the
// content size becomes ((width + gap) × (index + 1), y).
void fill(ScrollStrip* strip, QWidget* panel, StripGeometry geometry, qint64 count, ItemFactory make,
          qint64* counter);

// A picture item: clear background, white title, the picture fitted, rounded corners.
ThumbnailButton* thumbnail(const QImage& image, double cornerRadius, const QString& accessibleName);

// The selection mark: every item's border cleared, then the item tagged `tag`
// (if any; −1 marks none) black and one point wide.
void markSelected(ScrollStrip* strip, qint64 tag);
// One item's selection mark, for an item built after the strip's choice was marked.
void markItem(ThumbnailButton* item, bool selected);

// A name under an item: centred black text on white with rounded corners, tagged like the item.
QLabel* addCaption(ScrollStrip* strip, const QString& text, const QRectF& frame, qint64 tag);
} // namespace PanelStrip
