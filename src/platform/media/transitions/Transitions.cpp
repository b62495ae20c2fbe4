#include "platform/media/transitions/Transitions.h"

#include "platform/media/transitions/Kernels.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace transitions {

namespace {

constexpr int kCodeCount = 42;

struct Effect {
    Kernel kernel;
    const char* name;
};

// Kernels indexed by effect code; code 11 is unused.
constexpr std::array<Effect, kCodeCount> kEffects = {{
    {kernels::none, "None"},
    {kernels::angular, "Angular"},
    {kernels::bounce, "Bounce"},
    {kernels::bowTieHorizontal, "BowTie H"},
    {kernels::bowTieVertical, "BowTie V"},
    {kernels::burn, "Burn"},
    {kernels::butterfly, "Butterfly"},
    {kernels::leaf, "Leaf"},
    {kernels::circle, "Circle"},
    {kernels::circleCrop, "Circle Crop"},
    {kernels::circleOpen, "Circle Open"},
    {nullptr, ""},
    {kernels::distance, "Distance"},
    {kernels::parametric, "Parametric"},
    {kernels::hatch, "Hatch"},
    {kernels::warpHorizontal, "Warp"},
    {kernels::zoom, "Zoom"},
    {kernels::cube, "Cube"},
    {kernels::directional, "Directional"},
    {kernels::easing, "Easing"},
    {kernels::warpDiagonal, "Warp"},
    {kernels::wipe, "Wipe"},
    {kernels::displacement, "Displacement"},
    {kernels::doomScreen, "Doom Screen"},
    {kernels::doorway, "Doorway"},
    {kernels::dreamy, "Dreamy"},
    {kernels::fadeColor, "FadeColor"},
    {kernels::fadeGray, "Fade Gray"},
    {kernels::fade, "Fade"},
    {kernels::flyeye, "Flyeye"},
    {kernels::glitchDisplace, "Glitch Displace"},
    {kernels::glitchMemories, "GlitchMemories"},
    {kernels::gridFlip, "GridFlip"},
    {kernels::heart, "Heart"},
    {kernels::hexagonal, "Hexagonal"},
    {kernels::inverted, "Inverted"},
    {kernels::kaleido, "Kaleido"},
    {kernels::leftRight, "LeftRight"},
    {kernels::linearBlur, "LinearBlur"},
    {kernels::luma, "Luma"},
    {kernels::melt, "Melt"},
    {kernels::morph, "Morph"},
}};

void copyPicture(ImageView source, MutableImageView out) {
    parallelRows(out.height, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const uint8_t* from = source.data + std::ptrdiff_t(j) * source.stride;
            uint8_t* to = out.data + std::ptrdiff_t(j) * out.stride;
            std::memcpy(to, from, std::size_t(out.width) * 4);
            for (int i = 0; i < out.width; ++i)
                to[4 * i + 3] = 255;
        }
    });
}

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
    const auto bytes = [](const void* data, int height, int stride) {
        const auto start = reinterpret_cast<std::uintptr_t>(data);
        return std::pair{start, start + std::uintptr_t(height) * std::uintptr_t(stride)};
    };
    const auto [pictureStart, pictureEnd] = bytes(picture.data, picture.height, picture.stride);
    const auto [outStart, outEnd] = bytes(out.data, out.height, out.stride);
    if (pictureStart < outEnd && outStart < pictureEnd)
        throw std::invalid_argument(std::string("transition output overlaps picture '") + name + "'");
}

} // namespace

const std::array<int, 41>& allEffectCodes() {
    static const std::array<int, 41> codes = [] {
        std::array<int, 41> list{};
        std::size_t n = 0;
        for (int code = 0; code < kCodeCount; ++code)
            if (kEffects[std::size_t(code)].kernel) list[n++] = code;
        return list;
    }();
    return codes;
}

bool isKnownEffect(int code) {
    return code >= 0 && code < kCodeCount && kEffects[std::size_t(code)].kernel;
}

std::string_view effectName(int code) {
    return isKnownEffect(code) ? kEffects[std::size_t(code)].name : "";
}

void render(int code, ImageView from, ImageView to, double progress, MutableImageView out) {
    if (!isKnownEffect(code))
        throw std::invalid_argument("unknown transition effect code " + std::to_string(code));
    if (std::isnan(progress)) throw std::invalid_argument("transition progress is not a number");
    checkView("from", from.data, from.width, from.height, from.stride, out);
    checkView("to", to.data, to.width, to.height, to.stride, out);
    checkView("out", out.data, out.width, out.height, out.stride, out);
    if (out.width <= 0 || out.height <= 0) return;
    checkSeparate("from", from, out);
    checkSeparate("to", to, out);
    if (progress <= 0) return copyPicture(from, out);
    if (progress >= 1) return copyPicture(to, out);
    const Frame frame{Picture(from), Picture(to), out, float(progress), out.width, out.height};
    kEffects[std::size_t(code)].kernel(frame);
}

QImage renderImage(int code, const QImage& from, const QImage& to, double progress) {
    if (from.size() != to.size()) throw std::invalid_argument("transition pictures differ in size");
    const QImage first = from.convertToFormat(QImage::Format_RGBA8888);
    const QImage second = to.convertToFormat(QImage::Format_RGBA8888);
    QImage out(first.size(), QImage::Format_RGBA8888);
    if (out.isNull() && !first.isNull())
        throw std::invalid_argument("transition output picture could not be allocated");
    render(code, {first.constBits(), first.width(), first.height(), int(first.bytesPerLine())},
           {second.constBits(), second.width(), second.height(), int(second.bytesPerLine())}, progress,
           {out.bits(), out.width(), out.height(), int(out.bytesPerLine())});
    return out;
}

} // namespace transitions
