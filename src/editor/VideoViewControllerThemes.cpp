// The theme panel: a strip of animated themes previewed live over the movie;
// its Done burns the chosen animation into the movie over the whole picture.
#include "EditorFlags.h"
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
            const QString& label = catalogues.themeText.at(index);
            // The first item ("None") is a still picture; the others animate in place.
            ThumbnailButton* button = PanelStrip::thumbnail(
                index == 0 ? Bundle::imageNamed(catalogues.themeThumbs.at(index)) : QImage(),
                PanelStrips::thumbnailCornerRadius, "Theme " + label);
            button->setObjectName("theme" + QString::number(index));
            if (index > 0)
                (new LoopingGif(button, [button](const QImage& picture) {
                    button->setImage(picture);
                }))->play(catalogues.themeThumbs.at(index));
            QObject::connect(button, &QAbstractButton::clicked, themeScrollView,
                             [this, button] { themebuttonTapped(button); });
            PanelStrip::addCaption(themeScrollView, label, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &themeScrollViewCount);
}

void VideoViewController::themebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(themeScrollView, index);
    editorFlags.themeChanged = true;
    selectedGif = catalogues.themeArray.at(index);
    ViewTags::bringSubviewToFront(overlayView);
    // "None" has no animation: the preview clears.
    gifImgView->setGifNamed(selectedGif);
    bringStickersToFront();
}

void VideoViewController::themeDone() {
    closePanel(themeViewBottomConstraint, framePanelHidden);
    editorFlags.themeChanged = false;
}

// Cancel takes the preview away, so a theme the user turned down never reaches the movie.
void VideoViewController::themeCancel() {
    editorFlags.themeChanged = false;
    clearThemePreview();
    closePanel(themeViewBottomConstraint, framePanelHidden);
}

void VideoViewController::clearThemePreview() {
    if (gifImgView) gifImgView->setGifNamed(QString());
    selectedGif = confirmedGif;
    PanelStrip::markSelected(themeScrollView, -1);
    sendOverlayBackUnlessDecorated();
}
