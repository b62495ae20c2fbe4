#pragma once
// Pictures that thumbnails and previews are drawn over: soft cards and two
// sample scenes (a sunset beach and a birthday cake on a party table).
#include <QImage>

namespace backdrops {

// A light, neutral card with a gentle radial glow.
QImage softCard(int size);
// A deep plum-to-navy card on which light overlays read well.
QImage darkCard(int size);
QImage sunsetBeach(int size);
QImage birthdayCake(int size);
// The "no effect" card: a crossed circle on a soft card.
QImage noneCard(int size);

} // namespace backdrops
