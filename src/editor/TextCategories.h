#pragma once
// The text adjust panel's categories (the tabs of txtCatArr, in order) and what
// the main slider sets in each.
#include <QPointF>
#include <QtGlobal>

namespace TextCategories {
enum Category : qint64 { Text = 0, Stroke, Shadow, Background, Align, Spacing };

// What a screen reader calls each category (the tabs show short capitals, as "BG").
inline constexpr const char* spokenNames[] = {"Text", "Stroke", "Shadow", "Background", "Align", "Spacing"};

struct SliderSetting {
    const char* label;
    double minimum, maximum;
};
// The main slider per category up to BG; ALIGN and SPACING leave it as it is.
inline constexpr SliderSetting sliderSettings[] = {
    {"Opacity", 0.2, 1.0},    // TEXT: the caption's opacity
    {"Thickness", -8.0, 0.0}, // STROKE: outline width in percent of the point size, over the filled text
    {"Opacity", 0.2, 1.0},    // SHADOW: the shadow's opacity
    {"Opacity", 0.0, 1.0},    // BG: the background's opacity
};

// The shadow the SHADOW tab and its colours give a caption, in points.
inline constexpr QPointF shadowOffset(5, 5);
// A caption's shadow is off until the SHADOW tab is first opened on it; it then starts at this opacity.
inline constexpr double firstShadowOpacity = 0.6;
} // namespace TextCategories
