// The theme panel: a strip of animated themes previewed live over the movie;
// Done makes the animation shown the greeting's, Cancel shows the greeting's again.
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/LoopingGif.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

void VideoViewController::buildThemeStrip() {
    themeScrollView = new ScrollStrip(themeView);
    themeScrollView->setObjectName("themeScrollView");
    themeScrollView->setAccessibleName("Themes");
    PanelStrip::fill(
        themeScrollView, themeView, PanelStrips::themes, catalogues.themeThumbs.size(),
        [this](qint64 index, const QRectF& frame) {
            // The same index reads themeText, themeThumbs and, in themebuttonTapped, themeArray,
            // so the three lists must keep one order.
            const QString& label = catalogues.themeText.at(index);
            // The first item ("None") is a still picture; the others animate in place.
            ThumbnailButton* button = PanelStrip::thumbnail(
                index == 0 ? Bundle::imageNamed(catalogues.themeThumbs.at(index)) : QImage(),
                PanelStrips::thumbnailCornerRadius, "Theme " + label);
            button->setObjectName("theme" + QString::number(index));
            if (index > 0) {
                // The callback holds a plain pointer to the button; as the button owns the
                // animation, the animation goes when the button does.
                auto* animation = new LoopingGif(button, [button](const QImage& picture) {
                    button->setImage(picture);
                }); // owned by the button
                animation->play(catalogues.themeThumbs.at(index));
            }
            QObject::connect(button, &QAbstractButton::clicked, themeScrollView,
                             [this, button] { themebuttonTapped(button); });
            PanelStrip::addCaption(themeScrollView, label, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &themeScrollViewCount);
}

void VideoViewController::themebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    const QString& animation = catalogues.themeArray.at(index);
    // Checked before anything changes: if the animation is missing, the mark, the preview and
    // selectedGif stay as they were.
    if (index > 0 && Bundle::urlForResource(animation, "gif").isEmpty())
        return reportPreviewFailure("The theme", "The theme animation " + animation + " is missing.");
    PanelStrip::markSelected(themeScrollView, index);
    ViewTags::bringSubviewToFront(overlayView);
    // "None" has no animation: the preview clears.
    showTheme(index == 0 ? QString() : animation);
    bringStickersToFront();
}

void VideoViewController::themeDone() {
    // The change is made on a copy and handed to commit; selectedGif holds the name last given to
    // showTheme.
    Greeting changed = greeting;
    changed.theme = selectedGif;
    commit(changed);
    closePanel(themeViewBottomConstraint, framePanelHidden);
}

void VideoViewController::themeCancel() {
    // Taps never touch greeting, so it still holds the theme to go back to. Going through
    // showTheme also resets selectedGif, or a later Done would commit the theme just cancelled.
    showTheme(greeting.theme);
    PanelStrip::markSelected(themeScrollView,
                             greeting.theme.isEmpty() ? -1 : catalogues.themeArray.indexOf(greeting.theme));
    sendOverlayBackUnlessDecorated();
    closePanel(themeViewBottomConstraint, framePanelHidden);
}

void VideoViewController::showTheme(const QString& animation) {
    // The name is kept even when there is no gifImgView to play it, because themeDone reads the
    // choice from selectedGif.
    selectedGif = animation;
    if (gifImgView) gifImgView->setGifNamed(animation);
}
