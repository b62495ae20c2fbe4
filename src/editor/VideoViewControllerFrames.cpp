// The frame panel: a strip of the frame pictures; a tap lays the frame over
// the preview, Done makes it the greeting's, Cancel shows the greeting's again.
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

// Each button's index picks its thumbnail from frameThumbs here and the full picture from
// frameArray in framebuttonTapped, so both lists must keep the same order.
void VideoViewController::buildFrameStrip() {
    frameScrollView = new ScrollStrip(frameView);
    frameScrollView->setObjectName("frameScrollView");
    frameScrollView->setAccessibleName("Frames");
    PanelStrip::fill(
        frameScrollView, frameView, PanelStrips::frames, catalogues.frameThumbs.size(),
        [this](qint64 index, const QRectF&) {
            // The spoken name counts from 1 and the object name from 0: index 0 is "Frame 1" and
            // "frame0".
            ThumbnailButton* button =
                PanelStrip::thumbnail(Bundle::imageNamed(catalogues.frameThumbs.at(index)),
                                      PanelStrips::thumbnailCornerRadius, QString("Frame %1").arg(index + 1));
            button->setObjectName("frame" + QString::number(index));
            QObject::connect(button, &QAbstractButton::clicked, frameScrollView,
                             [this, button] { framebuttonTapped(button); });
            return button;
        },
        &frameScrollViewCount);
}

void VideoViewController::framebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    const QString& picture = catalogues.frameArray.at(index);
    // Checked before anything changes, so a missing picture leaves the frame shown, the mark and
    // the playback as they were.
    if (Bundle::imageNamed(picture).isNull())
        return reportPreviewFailure("The frame", "The frame picture " + picture + " is missing.");
    PanelStrip::markSelected(frameScrollView, index);
    if (player) {
        player->pause();
        ButtonState::setImage(playPauseBtn, "playBtn");
    }
    // Only the preview changes here; the greeting gets the frame in frameCloseBtn.
    showFrame(index);
    // sendOverlayBackUnlessDecorated may have left the overlay behind the player, where the new
    // frame would not be seen.
    ViewTags::bringSubviewToFront(overlayView);
    bringStickersToFront();
}

// A negative index clears the frame with a null image. shownFrame is what Done, Cancel and the
// overlay's decoration test read, so frames should be changed through here.
void VideoViewController::showFrame(qint64 index) {
    shownFrame = index;
    frameImgView->setImage(index < 0 ? QImage() : Bundle::imageNamed(catalogues.frameArray.at(index)));
}

qint64 VideoViewController::greetingFrameIndex() const {
    // A name that is not in the catalogue also gives -1, so it shows as no frame.
    return greeting.frame.isEmpty() ? -1 : catalogues.frameArray.indexOf(greeting.frame);
}

void VideoViewController::frameCloseBtn() {
    Greeting changed = greeting;
    // The greeting stores the picture's name, not its index; an empty name stands for no frame.
    changed.frame = shownFrame < 0 ? QString() : catalogues.frameArray.at(shownFrame);
    commit(changed);
    closePanel(frameViewBottomConstraint, framePanelHidden, true);
}

void VideoViewController::frameCancelBtn() {
    // Comes first because the next two calls rely on the shownFrame it sets: one marks that item,
    // the other decides whether the overlay still has something to show.
    showFrame(greetingFrameIndex());
    PanelStrip::markSelected(frameScrollView, shownFrame);
    sendOverlayBackUnlessDecorated();
    closePanel(frameViewBottomConstraint, framePanelHidden);
}
