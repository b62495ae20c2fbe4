/*
 * Renders one frame of a transition by checking the request and then calling the kernel that a
 * table holds for the effect code. render() works on raw pixel views, and renderImage() wraps it
 * for QImage. The kernels rely on the checks made here: equal sizes, usable strides, an output
 * apart from both pictures, and progress strictly between the ends, which are plain copies
 * instead. Names and the list of codes come from the catalogue, so its codes and the kernel table
 * must agree.
 */
#include "platform/media/transitions/Transitions.h"

#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/TransitionCatalogue.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace transitions {

namespace {

// One more than the highest code, since the empty slot 11 counts too.
constexpr int kCodeCount = 42;

// Kernels indexed by effect code; code 11 has none. Names and order of the offer are
// the catalogue's.
constexpr std::array<Kernel, kCodeCount> kKernels = {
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

// Produces the frames at both ends of a transition. Alpha is set to 255 after the copy, so they
// are as opaque as the rows storeRow() writes.
void copyPicture(ImageView source, MutableImageView out) {
    parallelRows(out.height, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const uint8_t* from = source.data + std::ptrdiff_t(j) * source.stride;
            uint8_t* to = out.data + std::ptrdiff_t(j) * out.stride;
            // Copies only the visible pixels; any padding up to the stride is left alone.
            std::memcpy(to, from, std::size_t(out.width) * 4);
            for (int i = 0; i < out.width; ++i)
                to[4 * i + 3] = 255;
        }
    });
}

// An empty picture passes with null data. Otherwise a row must hold four bytes per pixel, so width
// 100 needs a stride of at least 400. The output is checked against itself, where only the second
// test can fail.
void checkView(const char* name, const uint8_t* data, int width, int height, int stride,
               const MutableImageView& out) {
    if (width != out.width || height != out.height)
        throw std::invalid_argument(std::string("transition picture '") + name +
                                    "' differs in size from the output");
    if (width > 0 && height > 0 && (!data || stride < width * 4))
        throw std::invalid_argument(std::string("transition picture '") + name +
                                    "' has no pixels or a short stride");
}

// The kernels read both pictures anywhere while writing rows of the output, so the output must
// not share memory with them.
void checkSeparate(const char* name, ImageView picture, MutableImageView out) {
    // The range covers whole strides, padding included, so pictures lying side by side in one
    // buffer count as overlapping.
    const auto bytes = [](const void* data, int height, int stride) {
        const auto start = reinterpret_cast<std::uintptr_t>(data);
        return std::pair{start, start + std::uintptr_t(height) * std::uintptr_t(stride)};
    };
    const auto [pictureStart, pictureEnd] = bytes(picture.data, picture.height, picture.stride);
    const auto [outStart, outEnd] = bytes(out.data, out.height, out.stride);
    // The ends are exclusive: an output that starts exactly where a picture ends is accepted.
    if (pictureStart < outEnd && outStart < pictureEnd)
        throw std::invalid_argument(std::string("transition output overlaps picture '") + name + "'");
}

} // namespace

const std::array<int, kCatalogueSize>& allEffectCodes() {
    static const std::array<int, kCatalogueSize> codes = [] {
        std::array<int, kCatalogueSize> list{};
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = catalogue()[i].code;
        return list;
    }();
    return codes;
}

// Code 11 is within range but has a null kernel, so it is unknown as well.
bool isKnownEffect(int code) {
    return code >= 0 && code < kCodeCount && kKernels[std::size_t(code)];
}

// Searches by code, because codes and indices differ from 11 on. An unknown code gives an empty
// view; a found name refers to a string literal and stays valid.
std::string_view effectName(int code) {
    for (const CatalogueEntry& entry : catalogue())
        if (entry.code == code) return entry.name;
    return {};
}

void render(int code, ImageView from, ImageView to, double progress, MutableImageView out) {
    if (!isKnownEffect(code))
        throw std::invalid_argument("unknown transition effect code " + std::to_string(code));
    // NaN would fail both end comparisons below and reach the kernel as its progress.
    if (std::isnan(progress)) throw std::invalid_argument("transition progress is not a number");
    checkView("from", from.data, from.width, from.height, from.stride, out);
    checkView("to", to.data, to.width, to.height, to.stride, out);
    checkView("out", out.data, out.width, out.height, out.stride, out);
    // Has to come before the overlap checks, whose address arithmetic needs a positive height and
    // stride.
    if (out.width <= 0 || out.height <= 0) return;
    checkSeparate("from", from, out);
    checkSeparate("to", to, out);
    if (progress <= 0) return copyPicture(from, out);
    if (progress >= 1) return copyPicture(to, out);
    const Frame frame{Picture(from), Picture(to), out, float(progress), out.width, out.height};
    kKernels[std::size_t(code)](frame);
}

// Converts both pictures to the four-byte RGBA layout the kernels read, and renders into a newly
// allocated image, which keeps the output apart from its sources.
QImage renderImage(int code, const QImage& from, const QImage& to, double progress) {
    if (from.size() != to.size()) throw std::invalid_argument("transition pictures differ in size");
    const QImage first = from.convertToFormat(QImage::Format_RGBA8888);
    const QImage second = to.convertToFormat(QImage::Format_RGBA8888);
    QImage out(first.size(), QImage::Format_RGBA8888);
    // A null result is an error only if the input had pixels: two null images pass, render()
    // returns early and the caller gets a null image back.
    if (out.isNull() && !first.isNull())
        throw std::invalid_argument("transition output picture could not be allocated");
    render(code, {first.constBits(), first.width(), first.height(), int(first.bytesPerLine())},
           {second.constBits(), second.width(), second.height(), int(second.bytesPerLine())}, progress,
           {out.bits(), out.width(), out.height(), int(out.bytesPerLine())});
    return out;
}

} // namespace transitions
