/*
 * Colour arithmetic on single pixels whose channels normally run from 0 to 1. ToneCurve prepares
 * its slopes once in the constructor and is then evaluated per channel through curve and curves.
 * The grade functions keep no state and return a new colour, so they can be chained in any order,
 * though the order changes the result. Most clamp their result, but mix and fade do not.
 */
#include "ColorGrade.h"

#include <algorithm>
#include <cmath>

// Needs at least two points with strictly increasing x, since each segment is divided by its
// width.
ToneCurve::ToneCurve(std::initializer_list<std::pair<double, double>> points) {
    for (auto [x, y] : points)
        xs_.push_back(x), ys_.push_back(y);
    // Monotone cubic (Fritsch–Carlson) slopes, so curves never overshoot.
    const size_t n = xs_.size();
    std::vector<double> secants(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        secants[i] = (ys_[i + 1] - ys_[i]) / (xs_[i + 1] - xs_[i]);
    slopes_.assign(n, 0);
    slopes_[0] = secants[0];
    slopes_[n - 1] = secants[n - 2];
    // Where the curve turns or goes flat, a slope of 0 keeps the point itself as the extreme.
    for (size_t i = 1; i + 1 < n; ++i)
        slopes_[i] = secants[i - 1] * secants[i] <= 0 ? 0 : (secants[i - 1] + secants[i]) / 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        // A flat segment stays flat, and the division by its secant below is avoided.
        if (secants[i] == 0) {
            slopes_[i] = slopes_[i + 1] = 0;
            continue;
        }
        double a = slopes_[i] / secants[i], b = slopes_[i + 1] / secants[i], h = std::hypot(a, b);
        // Steep slopes are scaled back together. For the points (0, 0), (0.5, 0.1), (1, 1) the
        // first segment has a = 1 and b = 5, so its slopes fall from 0.2 and 1 to about 0.12 and
        // 0.59.
        if (h > 3) slopes_[i] = 3 * a / h * secants[i], slopes_[i + 1] = 3 * b / h * secants[i];
    }
}

double ToneCurve::operator()(double x) const {
    if (x <= xs_.front()) return ys_.front();
    if (x >= xs_.back()) return ys_.back();
    // Finds the segment that contains x. The two early returns guarantee that a point follows it.
    size_t i = size_t(std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin()) - 1;
    double h = xs_[i + 1] - xs_[i], t = (x - xs_[i]) / h, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ys_[i] + (t3 - 2 * t2 + t) * h * slopes_[i] +
           (-2 * t3 + 3 * t2) * ys_[i + 1] + (t3 - t2) * h * slopes_[i + 1];
}

namespace grade {

double luma(Rgb c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

Rgb clamp(Rgb c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb curve(Rgb c, const ToneCurve& all) {
    return curves(c, all, all, all);
}

Rgb curves(Rgb c, const ToneCurve& red, const ToneCurve& green, const ToneCurve& blue) {
    c = clamp(c);
    return {red(c.r), green(c.g), blue(c.b)};
}

// An amount of 0 gives grey, 1 changes nothing and more strengthens the colour.
Rgb saturation(Rgb c, double amount) {
    double y = luma(c);
    return clamp(mix({y, y, y}, c, amount));
}

Rgb vibrance(Rgb c, double amount) {
    double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    double chroma = high - low;
    // Dull colours gain most: with an amount of 0.5, a chroma of 0.1 gives a factor of 1.45 and
    // 0.9 only 1.05.
    return saturation(c, 1 + amount * (1 - chroma));
}

Rgb contrast(Rgb c, double amount) {
    auto s = [amount](double v) {
        double centred = v - 0.5;
        // The cubic term keeps 0, 0.5 and 1 in place. With an amount of 0.4, 0.75 becomes 0.825.
        double shaped = 0.5 + centred * (1 + amount) - amount * 4 * centred * centred * centred;
        return std::clamp(shaped, 0.0, 1.0);
    };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb temperature(Rgb c, double warmth, double tint) {
    return clamp({c.r * (1 + 0.5 * warmth) + 0.04 * warmth, c.g * (1 + 0.3 * tint + 0.08 * warmth),
                  c.b * (1 - 0.5 * warmth) - 0.02 * warmth});
}

Rgb splitTone(Rgb c, Rgb shadows, Rgb highlights, double strength) {
    double y = luma(c);
    // Shadows weigh most at black and highlights at white; a tint channel of 0.5 has no effect.
    double shadowWeight = (1 - y) * (1 - y) * strength, highlightWeight = y * y * strength;
    auto tone = [&](double v, double s, double h) {
        // Soft-light style tint that keeps the luminance close to the original.
        return v + shadowWeight * (s - 0.5) * 0.6 + highlightWeight * (h - 0.5) * 0.6;
    };
    return clamp({tone(c.r, shadows.r, highlights.r), tone(c.g, shadows.g, highlights.g),
                  tone(c.b, shadows.b, highlights.b)});
}

Rgb channelMix(Rgb c, const double (&rows)[3][3]) {
    auto row = [&c](const double(&w)[3]) { return w[0] * c.r + w[1] * c.g + w[2] * c.b; };
    return clamp({row(rows[0]), row(rows[1]), row(rows[2])});
}

// Black becomes blackLift and white 1 - whiteDrop: with 0.1 and 0.05 the range is 0.1 to 0.95.
Rgb fade(Rgb c, double blackLift, double whiteDrop) {
    double span = 1 - blackLift - whiteDrop;
    return {blackLift + c.r * span, blackLift + c.g * span, blackLift + c.b * span};
}

Rgb exposure(Rgb c, double stops) {
    double gain = std::pow(2.0, stops);
    // A soft shoulder keeps brightened highlights from clipping flat.
    auto shoulder = [gain](double v) {
        double x = v * gain;
        // Values up to 0.8 pass unchanged; above that they approach 1 smoothly. One stop takes 0.5
        // to 1.0, which is eased to about 0.93.
        return x <= 0.8 ? x : 0.8 + 0.2 * (1 - std::exp(-(x - 0.8) / 0.2));
    };
    return clamp({shoulder(c.r), shoulder(c.g), shoulder(c.b)});
}

Rgb mono(Rgb c, Rgb weights) {
    // Dividing by the total means only the ratio of the weights matters, but the total must not be
    // zero.
    double total = weights.r + weights.g + weights.b;
    double y = std::clamp((c.r * weights.r + c.g * weights.g + c.b * weights.b) / total, 0.0, 1.0);
    return {y, y, y};
}

Rgb duotone(Rgb c, Rgb dark, Rgb light) {
    return clamp(mix(dark, light, std::clamp(luma(c), 0.0, 1.0)));
}

} // namespace grade
