// The editor's Done: whatever still lies over the movie as views (the frame,
// stickers, captions left on screen) is flattened into the movie in one pass,
// then the share screen opens with the result. The text panel's burn-in uses
// the same overlay composition.
#include "EditorFlags.h"
#include "VideoViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/player/Player.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTags.h"
#include "share/ShareViewController.h"

#include <QPainter>

namespace {
const QString composeStatus = "Please wait..";
}

void VideoViewController::doneBtnTapped() {
    containerViewCenterConstraint.setConstant(0);
    if (!editorFlags.frameChanged && !editorFlags.stickersChanged) {
        pushShareScreen();
        return;
    }
    const bool frameWasChanged = editorFlags.frameChanged, stickersWereChanged = editorFlags.stickersChanged;
    ProgressHud::show(composeStatus);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    const Done started = composeOverlaySnapshot(
        [weakSelf, frameWasChanged, stickersWereChanged](const Url& composed, const MediaJob& job) {
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->finishComposition(composed, job, frameWasChanged, stickersWereChanged);
        });
    if (!started) {
        ProgressHud::dismiss();
        alertUser("The movie could not be finished", started.error());
        return;
    }
    editorFlags.frameChanged = false;
    editorFlags.stickersChanged = false;
}

QImage VideoViewController::overlaySnapshot() {
    if (!overlayView || overlayView->size().isEmpty()) return {};
    const double scale = Screen::scale();
    QImage picture((QSizeF(overlayView->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // The selected sticker stays selected, but its handles and outline stay out of the picture.
    const QPointer<StickerView> selected = selectedSticker_;
    if (selected) selected->setShowEditingHandles(false);
    {
        QPainter painter(&picture);
        overlayView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (selected) selected->setShowEditingHandles(true);
    picture.setDevicePixelRatio(1);
    return picture;
}

Done VideoViewController::composeOverlaySnapshot(
    std::function<void(const Url& composed, const MediaJob& job)> completion) {
    const QImage snapshot = overlaySnapshot();
    if (snapshot.isNull()) return failure("The decorations could not be drawn.");
    if (videoURL.isEmpty()) return failure("There is no movie yet.");
    const std::shared_ptr<OverlayMediaItem> item = OverlayMediaItem::fromUrl(videoURL);
    if (!item) return failure("The movie has no pictures to draw on.");
    // The overlay is stretched over the whole picture.
    const QSize size = item->naturalSize();
    item->addElements({{snapshot, QRectF(0, 0, size.width(), size.height())}});
    if (!overlayProcessor) overlayProcessor = std::make_unique<OverlayProcessor>();
    if (Done started = overlayProcessor->process(item, std::move(completion)); !started) return started;
    ProgressHud::showJob(composeStatus, *overlayProcessor->job());
    return {};
}

void VideoViewController::finishComposition(const Url& composed, const MediaJob& job, bool frameWasChanged,
                                            bool stickersWereChanged) {
    if (composed.isEmpty()) {
        // Nothing changed: the decorations stay on screen and pending.
        ProgressHud::dismiss();
        editorFlags.frameChanged = frameWasChanged;
        editorFlags.stickersChanged = stickersWereChanged;
        if (job.status() != MediaJob::Status::Cancelled)
            alertUser("The movie could not be finished", job.error());
        return;
    }
    videoURL = composed;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // First the overlay goes (it is in the movie now), then the share screen opens.
    dispatch::main([weakSelf] {
        auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
        if (!self) return;
        self->showFrame(-1);
        ViewTags::sendSubviewToBack(self->overlayView);
        for (const QPointer<QWidget>& view : self->allStickerView)
            if (auto* sticker = dynamic_cast<StickerView*>(view.data())) sticker->removeFromSuperview();
        if (self->player) {
            self->player->replaceCurrentItem(PlayerItem::create(self->videoURL));
            self->player->pause();
        }
        ButtonState::setImage(self->playPauseBtn, "playBtn");
    });
    dispatch::main([weakSelf] {
        auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
        if (!self) return;
        ProgressHud::dismiss();
        self->pushShareScreen();
    });
}

void VideoViewController::pushShareScreen() {
    // Nothing to share until a movie exists.
    if (videoURL.isEmpty()) return;
    auto share = Storyboard::instantiateAs<ShareViewController>("ShareViewController");
    if (!share) return;
    share->modalPresentationStyle = ModalPresentationCurrentContext;
    share->isVideo = true;
    share->videoURL = videoURL;
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

void VideoViewController::alertUser(const QString& title, const QString& message) {
    auto alert = Alert::alertWithTitle(title, message);
    alert->addAction({"OK", Alert::Style::Default, {}});
    Alert::present(*this, alert);
}

void VideoViewController::sendOverlayBackUnlessDecorated() {
    if (!overlayView) return; // not set up yet
    bool decorated = shownFrame >= 0 || !gifImgView->gifName().isEmpty();
    for (const QPointer<QWidget>& sticker : allStickerView)
        decorated = decorated || (sticker && !sticker->isHidden());
    if (!decorated) ViewTags::sendSubviewToBack(overlayView);
}
