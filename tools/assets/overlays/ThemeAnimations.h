#pragma once
// The theme animations, drawn on a 540 x 540 transparent canvas at a phase
// in [0, 1) of their loop.
#include <QPainter>
#include <QString>
#include <vector>

struct ThemeAnimation {
    QString resourceName;  // the animation ("Rain", "Coffetti", ...)
    QString thumbnailName; // its animated thumbnail ("Rain1", "Confetti1", ...)
    int frameCount;
    int delayCentiseconds;
    void (*draw)(QPainter& p, double phase);
};

constexpr int themeCanvasSize = 540;

const std::vector<ThemeAnimation>& themeAnimations();
