#include "FilterGrades.h"

using namespace grade;

namespace {

Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// The looks after the identity, in order. Each reads as a short recipe.
std::vector<ColorGrade> grades() {
    static const ToneCurve gentleS{{0, 0}, {0.25, 0.21}, {0.75, 0.80}, {1, 1}};
    static const ToneCurve strongS{{0, 0}, {0.25, 0.16}, {0.75, 0.86}, {1, 1}};
    static const ToneCurve matte{{0, 0.16}, {0.3, 0.33}, {0.7, 0.68}, {1, 0.90}};
    static const ToneCurve brighten{{0, 0}, {0.5, 0.6}, {1, 1}};
    static const ToneCurve crossRed{{0, 0.05}, {0.3, 0.25}, {0.7, 0.80}, {1, 1}};
    static const ToneCurve crossGreen{{0, 0}, {0.3, 0.28}, {0.7, 0.78}, {1, 0.98}};
    static const ToneCurve crossBlue{{0, 0.20}, {0.5, 0.45}, {1, 0.75}};
    static const ToneCurve lomoRed{{0, 0}, {0.3, 0.22}, {0.7, 0.85}, {1, 1}};
    static const ToneCurve lomoBlue{{0, 0}, {0.5, 0.36}, {1, 0.72}};
    static const ToneCurve instantRed{{0, 0.08}, {0.5, 0.55}, {1, 0.98}};
    static const ToneCurve instantGreen{{0, 0.06}, {0.5, 0.52}, {1, 0.95}};
    static const ToneCurve instantBlue{{0, 0.14}, {0.5, 0.46}, {1, 0.82}};
    static const ToneCurve noir{{0, 0}, {0.2, 0.08}, {0.5, 0.45}, {0.8, 0.92}, {1, 1}};
    static const ToneCurve cinemaGreen{{0, 0.03}, {0.5, 0.5}, {1, 0.96}};
    static const ToneCurve dusk{{0, 0}, {0.5, 0.44}, {1, 0.95}};
    return {
        // Warm: golden light.
        [](Rgb c) { return saturation(temperature(curve(c, gentleS), 0.18), 1.08); },
        // Cool: crisp blue morning.
        [](Rgb c) { return saturation(temperature(c, -0.2, 0.02), 0.95); },
        // Vintage: a yellowed print, brown shadows.
        [](Rgb c) {
            return fade(
                temperature(splitTone(saturation(c, 0.55), rgb(110, 70, 50), rgb(255, 225, 150), 1.0), 0.1),
                0.12, 0.06);
        },
        // Faded: matte film, washed-out colour.
        [](Rgb c) { return fade(saturation(curve(c, matte), 0.55), 0.04, 0.02); },
        // High contrast: punchy.
        [](Rgb c) { return vibrance(curve(c, strongS), 0.3); },
        // Mono: neutral black and white.
        [](Rgb c) {
            return curve(mono(c, {0.3, 0.59, 0.11}), gentleS);
        },
        // Sepia.
        [](Rgb c) { return duotone(curve(c, gentleS), rgb(40, 22, 10), rgb(255, 236, 200)); },
        // Teal and orange.
        [](Rgb c) {
            return contrast(splitTone(vibrance(c, 0.2), rgb(0, 140, 150), rgb(255, 150, 60), 1.2), 0.12);
        },
        // Pastel: soft, bright and light.
        [](Rgb c) { return fade(saturation(curve(c, brighten), 0.65), 0.12); },
        // Cross-processed.
        [](Rgb c) { return saturation(curves(c, crossRed, crossGreen, crossBlue), 1.15); },
        // Rosy: pink party glow.
        [](Rgb c) {
            return splitTone(temperature(c, 0.05, -0.12), rgb(150, 60, 120), rgb(255, 190, 200), 0.8);
        },
        // Lomo: deep colours, crushed blacks, yellow-green highlights.
        [](Rgb c) { return saturation(exposure(curves(c, lomoRed, strongS, lomoBlue), -0.1), 1.35); },
        // Instant print.
        [](Rgb c) { return saturation(curves(c, instantRed, instantGreen, instantBlue), 0.85); },
        // Noir: hard black and white.
        [](Rgb c) {
            return curve(mono(c, {0.5, 0.4, 0.1}), noir);
        },
        // Cinema: a cold green-grey thriller grade.
        [](Rgb c) {
            return curves(temperature(splitTone(saturation(c, 0.6), rgb(20, 70, 80), rgb(200, 230, 220), 0.8),
                                      -0.1, 0.08),
                          gentleS, cinemaGreen, gentleS);
        },
        // Golden hour.
        [](Rgb c) {
            return splitTone(temperature(exposure(c, 0.15), 0.28), rgb(120, 60, 40), rgb(255, 200, 90), 0.6);
        },
        // Arctic: icy and pale.
        [](Rgb c) { return fade(saturation(temperature(c, -0.35, 0.04), 0.6), 0.06); },
        // Vivid: bold, bright colour.
        [](Rgb c) { return saturation(vibrance(curve(c, brighten), 0.5), 1.4); },
        // Dusk: violet evening.
        [](Rgb c) {
            return curve(splitTone(temperature(c, -0.05, -0.15), rgb(70, 40, 140), rgb(255, 170, 150), 1.0),
                         dusk);
        },
        // Mint: fresh greens.
        [](Rgb c) {
            static const double rows[3][3] = {{0.9, 0.1, 0.0}, {0.05, 0.95, 0.05}, {0.0, 0.15, 0.9}};
            return fade(splitTone(channelMix(c, rows), rgb(40, 140, 120), rgb(220, 255, 230), 0.7), 0.05);
        },
        // Cyanotype: blueprint blue monochrome.
        [](Rgb c) { return duotone(curve(c, gentleS), rgb(10, 35, 90), rgb(215, 235, 250)); },
        // Autumn: red and amber.
        [](Rgb c) {
            static const double rows[3][3] = {{1.05, 0.1, -0.05}, {0.05, 0.9, 0.0}, {0.0, 0.05, 0.75}};
            return saturation(curve(channelMix(c, rows), gentleS), 1.1);
        },
        // Sunny: bright, warm and clear.
        [](Rgb c) { return vibrance(temperature(exposure(c, 0.3), 0.1), 0.3); },
        // Bleach bypass: low saturation, strong contrast.
        [](Rgb c) { return curve(saturation(c, 0.45), strongS); },
        // Dreamy: soft and glowing.
        [](Rgb c) {
            return fade(splitTone(curve(c, brighten), rgb(150, 120, 200), rgb(255, 230, 240), 0.6), 0.1,
                        0.02);
        },
        // Retro green-yellow print.
        [](Rgb c) {
            return fade(splitTone(temperature(saturation(c, 0.85), -0.05, 0.2), rgb(30, 90, 40),
                                  rgb(240, 250, 170), 1.0),
                        0.07, 0.05);
        },
        // Berry: magenta cast, plum shadows.
        [](Rgb c) {
            return splitTone(saturation(temperature(curve(c, gentleS), 0.02, -0.4), 1.15), rgb(90, 20, 90),
                             rgb(255, 190, 230), 0.6);
        },
        // Ocean: teal throughout.
        [](Rgb c) {
            static const double rows[3][3] = {{0.75, 0.15, 0.1}, {0.05, 0.95, 0.1}, {0.0, 0.15, 1.0}};
            return contrast(channelMix(c, rows), 0.1);
        },
        // Infrared: false colour, reds and greens traded.
        [](Rgb c) {
            static const double rows[3][3] = {{0.3, 0.8, -0.1}, {0.6, 0.4, 0.0}, {0.0, 0.1, 0.9}};
            return contrast(channelMix(c, rows), 0.1);
        },
        // Candlelight: warm and dim.
        [](Rgb c) { return temperature(exposure(curve(c, dusk), -0.1), 0.35); },
        // Chrome: saturated and dark, deep shadows.
        [](Rgb c) { return contrast(saturation(exposure(c, -0.35), 1.35), 0.25); },
    };
}

} // namespace

std::vector<FilterLook> filterLooks() {
    std::vector<FilterLook> looks{{"BD1", [](Rgb c) { return c; }}};
    for (ColorGrade& grade : grades())
        looks.push_back({QString("BD%1").arg(looks.size() + 1), std::move(grade)});
    return looks;
}
