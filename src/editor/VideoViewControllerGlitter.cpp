// The glitter panel, opened from the filter panel: a strip of sparkle pictures;
// a tap lays one over the preview (from the top left, scaled as over the movie).
// Done makes the glitter and the look shown the greeting's; Cancel shows the
// greeting's own again.
#include "PanelStrips.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/GlitterFit.h"
#include "platform/ui/PanelStrip.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

// The strip shows glitterThumbArray, while a tap looks up the same index in glitterArray, so the
// two must match in order.
void VideoViewController::buildGlitterStrip() {
    glitterScrollView = new ScrollStrip(glitterView);
    glitterScrollView->setObjectName("glitterScrollView");
    glitterScrollView->setAccessibleName("Glitters");
    PanelStrip::fill(
        glitterScrollView, glitterView, PanelStrips::filters, SharedCatalogues::glitterThumbArray().size(),
        [this](qint64 index, const QRectF&) {
            ThumbnailButton* button = PanelStrip::thumbnail(
                Bundle::imageNamed(SharedCatalogues::glitterThumbArray().at(index)),
                PanelStrips::thumbnailCornerRadius, QString("Glitter %1").arg(index + 1));
            button->setObjectName("glitter" + QString::number(index));
            QObject::connect(button, &QAbstractButton::clicked, glitterScrollView,
                             [this, button] { glitterButtonTapped(button); });
            return button;
        },
        &glitterScrollViewCount);
}

void VideoViewController::glitterButtonTapped(QWidget* sender) {
    applyGlitter(sender);
}

void VideoViewController::applyGlitter(QWidget* item) {
    const QSize strip = glitterScrollView->size();
    // Asks for a strip-wide rectangle with the item in its middle. With a strip 320 wide and an
    // item 80 wide at x 200, it starts at 200 - (160 - 40) = 80 and its centre, 240, is the item's
    // centre.
    glitterScrollView->scrollRectToVisible(
        QRectF(item->x() - (strip.width() / 2.0 - item->width() / 2.0), 0, strip.width(), strip.height()),
        true);
    const qint64 index = ViewTags::tag(item);
    const QStringList& glitters = SharedCatalogues::glitterArray();
    // The index comes from the thumbnails' list, so it is checked against the list of pictures
    // before use.
    if (index < 0 || index >= glitters.size()) return;
    if (showGlitter(glitters[int(index)])) PanelStrip::markSelected(glitterScrollView, index);
    bringStickersToFront();
}

// Returns true when the preview shows what was asked for, including nothing for an empty name, and
// false when the overlay is not ready or the picture is missing.
bool VideoViewController::showGlitter(const QString& glitter) {
    if (!glitterImgView) return false; // the overlay is not set up yet
    // The old glitter is cleared first, so on every later return shownGlitter agrees with what is
    // on the overlay, and glitterDone can store it as it stands.
    shownGlitter.clear();
    glitterImgView->setImage(QImage());
    glitterImgView->hide();
    if (glitter.isEmpty()) return true;
    const QImage picture = Bundle::imageNamed(glitter);
    if (picture.isNull()) {
        reportPreviewFailure("The glitter", "The picture " + glitter + " is missing.");
        return false;
    }
    shownGlitter = glitter;
    // Scaled from the overlay's present size, so the overlay must have its final size by now.
    const QSizeF size = glitterSize(QSizeF(overlayView->size()), QSizeF(picture.size()));
    glitterImgView->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    glitterImgView->setImage(picture);
    glitterImgView->show();
    // Under the theme, the frame and the stickers, as in the movie.
    glitterImgView->lower();
    // The overlay may be behind the player if nothing decorated it before.
    ViewTags::bringSubviewToFront(overlayView);
    return true;
}

void VideoViewController::glitterDone() {
    // Look and glitter go into one commit because the look picked in the filter panel is still
    // pending when this panel opens; a single undo takes back both.
    Greeting changed = greeting;
    changed.look = shownLook;
    changed.glitter = shownGlitter;
    commit(changed);
    closePanel(glitterViewBottomConstraint, toolPanelHidden);
}

void VideoViewController::glitterCancel() {
    // Both choices are restored, since cancelling here also drops the look brought along from the
    // filter panel.
    showLook(greeting.look);
    PanelStrip::markSelected(filterScrollView, lookIndex(greeting.look));
    showGlitter(greeting.glitter);
    PanelStrip::markSelected(glitterScrollView, SharedCatalogues::glitterArray().indexOf(greeting.glitter));
    // Must follow showGlitter, which sets the shownGlitter tested here and brings the overlay
    // forward when the greeting has a glitter.
    sendOverlayBackUnlessDecorated();
    closePanel(glitterViewBottomConstraint, toolPanelHidden, true);
}
