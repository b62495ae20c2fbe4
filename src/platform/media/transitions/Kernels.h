#pragma once

#include "platform/media/transitions/Shading.h"
#include "platform/media/transitions/Simd.h"

// One kernel per effect; the table in Transitions.cpp maps effect codes to them.
namespace transitions::kernels {

// Fades.cpp
void none(const Frame&);
void burn(const Frame&);
void distance(const Frame&);
void fadeColor(const Frame&);
void fadeGray(const Frame&);
void fade(const Frame&);

// Reveals.cpp: a shape or an order that uncovers the new picture
void angular(const Frame&);
void bowTieHorizontal(const Frame&);
void bowTieVertical(const Frame&);
void leaf(const Frame&);
void circle(const Frame&);
void circleCrop(const Frame&);
void circleOpen(const Frame&);
void hatch(const Frame&);
void wipe(const Frame&);
void heart(const Frame&);
void luma(const Frame&);
void melt(const Frame&);

// Motion.cpp: pictures moving rigidly
void bounce(const Frame&);
void directional(const Frame&);
void easing(const Frame&);
void doomScreen(const Frame&);
void gridFlip(const Frame&);
void leftRight(const Frame&);

// Perspective.cpp
void cube(const Frame&);
void doorway(const Frame&);

// Distortions.cpp: displaced sampling of both pictures
void butterfly(const Frame&);
void parametric(const Frame&);
void warpHorizontal(const Frame&);
void warpDiagonal(const Frame&);
void displacement(const Frame&);
void dreamy(const Frame&);
void flyeye(const Frame&);
void hexagonal(const Frame&);
void kaleido(const Frame&);
void morph(const Frame&);

// Glitches.cpp
void glitchDisplace(const Frame&);
void glitchMemories(const Frame&);

// ZoomBlur.cpp
void zoom(const Frame&);

// LinearBlur.cpp
void linearBlur(const Frame&);

// PageRoll.cpp
void inverted(const Frame&);

} // namespace transitions::kernels
