#pragma once
// Where the items of each tool panel's strip go (points): y, width, height and
// the gap to the next item; captions sit under the picture items.
#include "platform/ui/PanelStrip.h"

namespace PanelStrips {
inline constexpr StripGeometry transitions{1, 98, 98, 10};
inline constexpr StripGeometry frames{1, 98, 98, 15};
inline constexpr StripGeometry themes{1, 98, 98, 15};
inline constexpr StripGeometry filters{1, 98, 98, 15};
inline constexpr StripGeometry stickerCategories{2, 36, 36, 15};
inline constexpr StripGeometry textCategories{5, 70, 26, 10};
inline constexpr StripGeometry fonts{12, 80, 30, 10};

// A caption's place under the item at `x`.
inline QRectF captionFrame(double x) {
    return QRectF(x, 110, 98, 20);
}
constexpr double thumbnailCornerRadius = 5;
} // namespace PanelStrips
