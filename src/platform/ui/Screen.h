#pragma once
// The phone-shaped window: its size in points and the scale at which offscreen
// snapshots are rendered (points × scale = pixels burnt into movies).
#include <QSizeF>

namespace Screen {
QSizeF bounds(); // 390 × 844 by default; WISHREEL_SCREEN="WxH" overrides it
double scale();  // 3.0
} // namespace Screen
