/*
 * Lets the user try animated themes over the preview without touching the greeting until Done. The
 * state is selectedGif: showTheme sets it from a tapped item or from the greeting, themeDone
 * commits it in a copy of the greeting, and themeCancel puts the greeting's own theme back. The
 * catalogue's thumbnails, titles and animation names share one index, which the tap handler reads
 * from the button's tag.
 */
#include "ThemePanel.h"

#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/LoopingGif.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

ThemePanel::ThemePanel(VideoViewController& editor)
    : EditorPanel(editor, {"themePanel", "Themes", 140, "themeCancel", "themeDone"},
                  VideoViewController::framePanelHidden, true) {}

void ThemePanel::buildBody(QWidget* body) {
    themeScrollView = new ScrollStrip(body);
    themeScrollView->setObjectName("themeScrollView");
    themeScrollView->setAccessibleName("Themes");
    const EditorCatalogues& catalogues = editor.catalogues;
    PanelStrip::fill(
        themeScrollView, body, PanelStrips::themes, catalogues.themeThumbs.size(),
        [this, &catalogues](qint64 index, const QRectF& frame) {
            const QString& label = catalogues.themeText.at(index);
            // The first item ("None") is a still picture; the others animate in place.
            ThumbnailButton* button = PanelStrip::thumbnail(
                index == 0 ? Bundle::imageNamed(catalogues.themeThumbs.at(index)) : QImage(),
                PanelStrips::thumbnailCornerRadius, "Theme " + label);
            button->setObjectName("theme" + QString::number(index));
            if (index > 0) {
                auto* animation = new LoopingGif(button, [button](const QImage& picture) {
                    button->setImage(picture);
                }); // owned by the button
                animation->play(catalogues.themeThumbs.at(index));
            }
            // show may have run before the strip existed, so the mark comes from selectedGif. An
            // empty name gives -1, which matches no item, so "None" is not marked here.
            if (index == themeIndex(selectedGif)) PanelStrip::markItem(button, true);
            QObject::connect(button, &QAbstractButton::clicked, themeScrollView,
                             [this, button] { themebuttonTapped(button); });
            PanelStrip::addCaption(themeScrollView, label, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &themeScrollViewCount);
}

void ThemePanel::themebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    const QString& animation = editor.catalogues.themeArray.at(index);
    // Tested before anything changes, so a missing animation leaves the former mark and preview in
    // place. Item 0 is let through because it needs no file.
    if (index > 0 && Bundle::urlForResource(animation, "gif").isEmpty())
        return editor.reportPreviewFailure("The theme", "The theme animation " + animation + " is missing.");
    PanelStrip::markSelected(themeScrollView, index);
    // The order matters: the overlay is raised first and the stickers after it, or the theme would
    // cover them.
    ViewTags::bringSubviewToFront(editor.overlayView);
    // "None" has no animation: the preview clears.
    showTheme(index == 0 ? QString() : animation);
    editor.bringStickersToFront();
}

void ThemePanel::themeDone() {
    Greeting changed = editor.greeting;
    changed.theme = selectedGif;
    editor.commit(changed);
    close();
}

void ThemePanel::themeCancel() {
    // Restores the theme and the mark before the overlay is sent back, so that step sees the
    // greeting's own state again.
    show(editor.greeting);
    editor.sendOverlayBackUnlessDecorated();
    close();
}

void ThemePanel::show(const Greeting& greeting) {
    showTheme(greeting.theme);
    if (themeScrollView) PanelStrip::markSelected(themeScrollView, themeIndex(greeting.theme));
}

void ThemePanel::showTheme(const QString& animation) {
    // Remembered even while the preview has no view for it, so Done and a later build of the strip
    // still know the choice.
    selectedGif = animation;
    if (editor.gifImgView) editor.gifImgView->setGifNamed(animation);
}

qint64 ThemePanel::themeIndex(const QString& animation) const {
    // A name the catalogue does not hold gives -1 as well, just like an empty one.
    return animation.isEmpty() ? -1 : editor.catalogues.themeArray.indexOf(animation);
}
