#pragma once
// A small colour grading toolkit on linear-looking display values in [0, 1]:
// tone curves, saturation, temperature, split toning, channel mixing and fades.
// Each filter look is a chain of these steps.
#include <functional>
#include <initializer_list>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};

using ColorGrade = std::function<Rgb(Rgb)>;

// A smooth monotone tone curve through (input, output) points, ends included.
class ToneCurve {
  public:
    ToneCurve(std::initializer_list<std::pair<double, double>> points);
    double operator()(double x) const;

  private:
    std::vector<double> xs_, ys_, slopes_;
};

namespace grade {

double luma(Rgb c);
Rgb clamp(Rgb c);
Rgb mix(Rgb a, Rgb b, double t);
// One curve on all three channels, or one per channel.
Rgb curve(Rgb c, const ToneCurve& all);
Rgb curves(Rgb c, const ToneCurve& red, const ToneCurve& green, const ToneCurve& blue);
// 0 = grey, 1 = unchanged, above 1 = more colourful.
Rgb saturation(Rgb c, double amount);
// Raises the saturation of muted colours more than of strong ones.
Rgb vibrance(Rgb c, double amount);
// S-shaped contrast around mid grey; negative amounts flatten.
Rgb contrast(Rgb c, double amount);
// Positive warms (more red, less blue), negative cools; tint moves green against magenta.
Rgb temperature(Rgb c, double warmth, double tint = 0);
// Tints shadows towards one colour and highlights towards another.
Rgb splitTone(Rgb c, Rgb shadows, Rgb highlights, double strength);
// Rows give the output channels as weights of the input red, green and blue.
Rgb channelMix(Rgb c, const double (&rows)[3][3]);
// Lifts the blacks and lowers the whites, as faded prints do.
Rgb fade(Rgb c, double blackLift, double whiteDrop = 0);
Rgb exposure(Rgb c, double stops);
// Monochrome through the given channel weights.
Rgb mono(Rgb c, Rgb weights);
// Maps luminance onto a ramp from one colour to another (sepia, cyanotype...).
Rgb duotone(Rgb c, Rgb dark, Rgb light);

} // namespace grade
