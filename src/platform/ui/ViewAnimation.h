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

// Runs `changes`, which move the children of `root` at once (by changing
// layout constants and laying out), then animates each child that moved from
// where it was to where it now belongs over `ms`, with the ease-in curve.
// Visibility changes made by `changes` take effect at once. `completion` runs
// once every move has ended (at once when nothing moved).
void animateLayout(QWidget* root, int ms, const std::function<void()>& changes,
                   std::function<void()> completion = {});

// Duration of navigation and modal slides, in milliseconds.
constexpr int slideMs = 300;
// Duration of sliding panels and the moves that go with them.
constexpr int panelMs = 500;
} // namespace ViewAnimation
