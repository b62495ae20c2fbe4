#pragma once
// Colour lookup images, 512 x 512 pixels: an 8 x 8 grid of 64 x 64 tiles.
// A colour (r, g, b) in 0...255 is first reduced to 64 levels per channel,
// level = round(v * 63 / 255). The blue level picks the tile, row-major:
// tile (index % 8, index / 8). Inside the tile the red level runs along x and
// the green level along y. The pixel holds the graded colour of that cell, so
// the identity image holds level * 255 / 63 (rounded) in each channel.
#include "ColorGrade.h"

#include <QImage>

namespace lookup {

constexpr int levels = 64;
constexpr int tilesPerRow = 8;
constexpr int imageSize = levels * tilesPerRow;

QImage makeImage(const ColorGrade& grade);
// Recolours a picture through a lookup image, interpolating between the cells.
QImage apply(const QImage& lookupImage, const QImage& picture);

} // namespace lookup
