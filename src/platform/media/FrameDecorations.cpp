/*
 * Converts the decoration layers once into YUV overlays, then blends them onto each frame. The
 * factory fills one list of stills, glitter before overlay, and a separate list of theme pictures
 * beside a pixel-free copy of the theme's timing. Blending asks that timing which theme picture
 * shows and uses the index directly in the theme list, so the two must keep equal lengths.
 */
#include "platform/media/FrameDecorations.h"

namespace {
// Colour matrix of the engine's movies (BT.709 at every size it writes).
constexpr AVColorSpace kSpace = AVCOL_SPC_BT709;

Result<YuvOverlay> stillOverlay(const QImage& picture, QSize size, const char* what) {
    // Stills are refused on a size mismatch, while theme pictures are scaled to fit.
    if (picture.size() != size)
        return failure(QString("The %1 is %2 x %3 pixels, not the movie's %4 x %5.")
                           .arg(what)
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(size.width())
                           .arg(size.height()));
    return YuvOverlay::fromImage(picture, kSpace);
}
} // namespace

Result<FrameDecorations> FrameDecorations::make(const Layers& layers, QSize picture) {
    FrameDecorations made;
    if (!layers.glitter.isNull()) {
        Result<YuvOverlay> glitter = stillOverlay(layers.glitter, picture, "glitter");
        if (!glitter) return failure(glitter.error());
        made.stills_.push_back(std::move(glitter).value());
        made.glitterBelow_ = true;
    }
    // A theme without pictures or with no positive duration is skipped; the default timing then
    // answers -1 at every time.
    if (layers.theme && !layers.theme->values.empty() && layers.theme->duration > 0) {
        const KeyframeAnimation& theme = *layers.theme;
        for (const QImage& value : theme.values) {
            const QImage scaled = value.size() == picture ? value
                                                          : value.scaled(picture, Qt::IgnoreAspectRatio,
                                                                         Qt::SmoothTransformation);
            Result<YuvOverlay> overlay = YuvOverlay::fromImage(scaled, kSpace);
            if (!overlay) return failure("The theme: " + overlay.error());
            made.theme_.push_back(std::move(overlay).value());
        }
        made.themeTiming_ = theme;
        // Null images take the place of the pictures so their pixels are not held twice, yet the
        // count stays, because indexAt() reads the size of values.
        made.themeTiming_.values.assign(theme.values.size(), QImage());
    }
    if (!layers.overlay.isNull()) {
        Result<YuvOverlay> overlay = stillOverlay(layers.overlay, picture, "overlay");
        if (!overlay) return failure(overlay.error());
        made.stills_.push_back(std::move(overlay).value());
    }
    return made;
}

int FrameDecorations::themePictureAt(double seconds) const {
    return themeTiming_.indexAt(seconds);
}

void FrameDecorations::blendOnto(AVFrame* frame, double seconds) const {
    size_t still = 0;
    // Moves past the glitter so the loop after the theme starts at the overlay; without glitter it
    // starts at 0.
    if (glitterBelow_) stills_[still++].blendOnto(frame);
    if (const int shown = themePictureAt(seconds); shown >= 0) theme_[size_t(shown)].blendOnto(frame);
    for (; still < stills_.size(); ++still)
        stills_[still].blendOnto(frame);
}
