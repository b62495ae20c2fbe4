#pragma once
// Small GIF files written byte by byte, so that a test controls every field a
// decoder reads: frame rectangles, delays, disposal methods and transparency.
#include <QByteArray>
#include <QColor>
#include <optional>
#include <vector>

namespace gif {

// The four colours of every fixture's palette, by index.
enum Colour : uint8_t { Red = 0, Green = 1, Blue = 2, White = 3 };
QColor colour(Colour index);

enum class Disposal : uint8_t { Unspecified = 0, Keep = 1, Background = 2, Previous = 3 };

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels; // palette indices, rows top first
    int delayHundredths = 0;
    bool control = true; // false: no graphic control block (no delay, disposal or transparency)
    Disposal disposal = Disposal::Unspecified;
    std::optional<uint8_t> transparent; // this index shows what lies below
};

// A frame of one colour over a rectangle.
Frame filled(int x, int y, int width, int height, Colour colour, int delayHundredths);

// A whole GIF89a file with a canvas of width × height.
QByteArray file(int width, int height, const std::vector<Frame>& frames);

} // namespace gif
