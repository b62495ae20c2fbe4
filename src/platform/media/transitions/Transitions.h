#pragma once

#include "platform/media/transitions/TransitionCatalogue.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <string_view>

// Picture transitions for the movie maker: one kernel per effect code, blending
// an outgoing and an incoming picture at a given progress.
namespace transitions {

// Pixels are 4 bytes R, G, B, A in memory order, rows top first, `stride` bytes apart.
struct ImageView {
    const uint8_t* data;
    int width, height, stride;
};

struct MutableImageView {
    uint8_t* data;
    int width, height, stride;
};

// Every effect code in ascending order: the catalogue's codes (0–41, 11 is unused).
const std::array<int, kCatalogueSize>& allEffectCodes();

bool isKnownEffect(int code);

// The effect's display name in the catalogue ("Circle", "Fade Gray", …); empty for an unknown code.
std::string_view effectName(int code);

// Writes the frame of effect `code` at `progress` into `out`; from, to and out have the same
// size, and out shares no memory with the pictures. Progress 0 (or less) gives exactly `from`, 1 (or
// more) exactly `to`. The output is opaque. Throws std::invalid_argument for an unknown code,
// mismatched sizes, an output overlapping a picture or a NaN progress.
// Rows are shared among a small persistent pool of threads.
void render(int code, ImageView from, ImageView to, double progress, MutableImageView out);

// Convenience for tools and tests: converts both pictures to RGBA8888 and returns the frame.
QImage renderImage(int code, const QImage& from, const QImage& to, double progress);

} // namespace transitions
