/*
 * Renders one frame of a chosen effect by looking up its kernel and running it on a Frame that
 * describes both inputs and the output. The kernel writes directly into the pixels of the image
 * that is returned.
 */
#include "reference/Reference.h"

#include "reference/Kernels.h"

#include <array>

namespace reference_transitions {

namespace {

// The position in the table is the effect code, so entries must keep their order and the null at
// 11 must stay, or later codes would select the wrong kernel.
constexpr std::array<Kernel, 42> kKernels = {
    kernels::none,
    kernels::angular,
    kernels::bounce,
    kernels::bowTieHorizontal,
    kernels::bowTieVertical,
    kernels::burn,
    kernels::butterfly,
    kernels::leaf,
    kernels::circle,
    kernels::circleCrop,
    kernels::circleOpen,
    nullptr, // 11: no effect
    kernels::distance,
    kernels::parametric,
    kernels::hatch,
    kernels::warpHorizontal,
    kernels::zoom,
    kernels::cube,
    kernels::directional,
    kernels::easing,
    kernels::warpDiagonal,
    kernels::wipe,
    kernels::displacement,
    kernels::doomScreen,
    kernels::doorway,
    kernels::dreamy,
    kernels::fadeColor,
    kernels::fadeGray,
    kernels::fade,
    kernels::flyeye,
    kernels::glitchDisplace,
    kernels::glitchMemories,
    kernels::gridFlip,
    kernels::heart,
    kernels::hexagonal,
    kernels::inverted,
    kernels::kaleido,
    kernels::leftRight,
    kernels::linearBlur,
    kernels::luma,
    kernels::melt,
    kernels::morph,
};

} // namespace

// The caller must pass a code from 0 to 41 other than 11, since the lookup does not check it. The
// output takes its size from the first picture.
QImage render(int code, const QImage& from, const QImage& to, double progress) {
    QImage out(from.size(), QImage::Format_RGBA8888);
    const Frame frame{Picture({from.constBits(), from.width(), from.height(), int(from.bytesPerLine())}),
                      Picture({to.constBits(), to.width(), to.height(), int(to.bytesPerLine())}),
                      {out.bits(), out.width(), out.height(), int(out.bytesPerLine())},
                      float(progress),
                      out.width(),
                      out.height()};
    kKernels[std::size_t(code)](frame);
    return out;
}

} // namespace reference_transitions
