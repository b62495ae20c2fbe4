#pragma once
// The theme animations, drawn in a 540-unit square at a phase in [0, 1) of
// their loop; the painter scales that square to the 1080 x 1080 canvas.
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

constexpr int themeDesignSize = 540;
constexpr int themeCanvasSize = 1080;

const std::vector<ThemeAnimation>& themeAnimations();
