#pragma once
// Animated moves of views: slides for navigation and modal presentation, and
// property animations with the ease-in curve used by sliding panels.
#include <QWidget>
#include <functional>

namespace ViewAnimation {
enum Edge { FromRight, FromBottom };

// Moves `view` from beyond `edge` of its parent into its current geometry.
void slideIn(QWidget* view, Edge edge, bool animated, std::function<void()> done);
// Moves `view` out past `edge`; done runs at the end (at once when not animated).
void slideOut(QWidget* view, Edge edge, bool animated, std::function<void()> done);

// Duration of navigation and modal slides, in milliseconds.
constexpr int slideMs = 300;
} // namespace ViewAnimation
