/*
 * Lays a frame picture over the preview and stores the choice in the greeting on Done. shownFrame_
 * holds the pending choice as a catalogue index, while the greeting holds a name; frameIndex() and
 * frameCloseBtn() convert between the two, with -1 matching the empty name. A tap changes the
 * preview and the mark, not the greeting, so Cancel can restore it by showing the greeting again.
 */
#include "FramePanel.h"

#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

FramePanel::FramePanel(VideoViewController& editor)
    : EditorPanel(editor, {"framePanel", "Frames", 140, "frameCancelBtn", "frameCloseBtn"},
                  VideoViewController::framePanelHidden, true) {}

void FramePanel::buildBody(QWidget* body) {
    frameScrollView = new ScrollStrip(body);
    frameScrollView->setObjectName("frameScrollView");
    frameScrollView->setAccessibleName("Frames");
    const QStringList& thumbs = editor.catalogues.frameThumbs;
    PanelStrip::fill(
        frameScrollView, body, PanelStrips::frames, thumbs.size(),
        [this, thumbs](qint64 index, const QRectF&) {
            ThumbnailButton* button =
                PanelStrip::thumbnail(Bundle::imageNamed(thumbs.at(index)),
                                      PanelStrips::thumbnailCornerRadius, QString("Frame %1").arg(index + 1));
            button->setObjectName("frame" + QString::number(index));
            // A greeting's frame can be shown before the card exists; its item is then marked as
            // it is made.
            if (index == shownFrame_) PanelStrip::markItem(button, true);
            QObject::connect(button, &QAbstractButton::clicked, frameScrollView,
                             [this, button] { framebuttonTapped(button); });
            return button;
        },
        &frameScrollViewCount);
}

void FramePanel::framebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    // The tag counts thumbnails but is used in frameArray without a range check, so the two lists
    // have to be equally long.
    const QString& picture = editor.catalogues.frameArray.at(index);
    // Checked before anything changes: a missing picture leaves the frame, the mark and the
    // playback as they were.
    if (Bundle::imageNamed(picture).isNull())
        return editor.reportPreviewFailure("The frame", "The frame picture " + picture + " is missing.");
    PanelStrip::markSelected(frameScrollView, index);
    if (editor.player) {
        editor.player->pause();
        ButtonState::setImage(editor.playPauseBtn, "playBtn");
    }
    showFrame(index);
    // The overlay is raised first and the stickers after it, since the later raise ends on top.
    ViewTags::bringSubviewToFront(editor.overlayView);
    editor.bringStickersToFront();
}

void FramePanel::show(const Greeting& greeting) {
    showFrame(frameIndex(greeting));
    if (frameScrollView) PanelStrip::markSelected(frameScrollView, shownFrame_);
}

void FramePanel::showFrame(qint64 index) {
    shownFrame_ = index;
    if (editor.frameImgView)
        editor.frameImgView->setImage(index < 0 ? QImage()
                                                : Bundle::imageNamed(editor.catalogues.frameArray.at(index)));
}

// A name that isn't in the catalogue also gives -1 and is shown as no frame.
qint64 FramePanel::frameIndex(const Greeting& greeting) const {
    return greeting.frame.isEmpty() ? -1 : editor.catalogues.frameArray.indexOf(greeting.frame);
}

void FramePanel::frameCloseBtn() {
    Greeting changed = editor.greeting;
    // Index 0 stores the first catalogue name, -1 the empty one.
    changed.frame = shownFrame_ < 0 ? QString() : editor.catalogues.frameArray.at(shownFrame_);
    editor.commit(changed);
    close(true);
}

void FramePanel::frameCancelBtn() {
    // Has to come before close(), as closing by itself leaves the tapped frame in the preview.
    show(editor.greeting);
    editor.sendOverlayBackUnlessDecorated();
    close();
}
