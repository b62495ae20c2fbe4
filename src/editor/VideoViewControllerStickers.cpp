// The sticker panel: a strip of six categories over a grid of their stickers;
// a grid tap drops a sticker in the middle of the preview. Stickers (and
// captions, which are sticker views too) share one selection and one tag count.
#include "OverlayItems.h"
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"

#include <QLabel>

namespace {
// What a screen reader calls each category, by catalogue index.
const QStringList categoryNames = {"Birthday", "Cards", "Crackers", "Love", "Quotes", "Summer"};
constexpr double categoryCornerRadius = 18;
constexpr int categoryBarHeight = 50;
} // namespace

void VideoViewController::buildStickerCategoryStrip() {
    // The categories take the top of the panel, above the sticker grid.
    auto* categoryBar = new QWidget(stickerCatView);
    categoryBar->setGeometry(0, 0, stickerCatView->width(), categoryBarHeight);
    stickerScrollView = new ScrollStrip(categoryBar);
    stickerScrollView->setObjectName("stickerScrollView");
    stickerScrollView->setAccessibleName("Sticker categories");
    PanelStrip::fill(
        stickerScrollView, categoryBar, PanelStrips::stickerCategories, catalogues.stickCatArr.size(),
        [this](qint64 index, const QRectF&) {
            const QString name = index < categoryNames.size() ? categoryNames.at(index)
                                                              : QString("Category %1").arg(index + 1);
            ThumbnailButton* button =
                PanelStrip::thumbnail(Bundle::imageNamed(catalogues.stickCatArr.at(index)),
                                      categoryCornerRadius, name + " stickers");
            button->setObjectName("stickerCategory" + QString::number(index));
            QObject::connect(button, &QAbstractButton::clicked, stickerScrollView,
                             [this, button] { stickCatTapped(button); });
            return button;
        },
        &stickerScrollViewCount);
}

void VideoViewController::stickCatTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(stickerScrollView, index);
    stickerArray = catalogues.sticker2DArray.at(index);
    stickerCollection->reloadData();
}

void VideoViewController::stickerCellSelected(qint64 item) {
    if (player) player->pause();
    ViewTags::bringSubviewToFront(overlayView);
    const QImage image = Bundle::imageNamed(stickerArray.at(item));
    if (image.isNull())
        return reportPreviewFailure("The sticker",
                                    "The sticker picture " + stickerArray.at(item) + " is missing.");
    addSticker(image, stickerArray.at(item));
    commitOverlayItems();
}

void VideoViewController::addSticker(const QImage& image, const QString& name) {
    auto* content = new ImageView;
    content->setGeometry(0, 0, int(OverlayItems::stickerSide), int(OverlayItems::stickerSide));
    content->setImage(image);
    content->setContentMode(ImageView::AspectFit);
    StickerView* sticker = placeSticker(content);
    if (!name.isEmpty()) OverlayItems::setStickerName(*sticker, name);
}

StickerView* VideoViewController::placeSticker(QWidget* content, bool caption) {
    auto* sticker = new StickerView(content, overlayView, QRectF(containerView->rect()).center());
    adoptStickerView(sticker, caption);
    sticker->show();
    setSelectedStickerView(sticker);
    ViewTags::bringSubviewToFront(overlayView);
    return sticker;
}

void VideoViewController::adoptStickerView(StickerView* sticker, bool caption) {
    sticker->setDelegate(this);
    sticker->setImage(Bundle::imageNamed("Close"), StickerView::CloseHandle);
    sticker->setImage(Bundle::imageNamed("Rotate"), StickerView::RotateHandle);
    sticker->setImage(Bundle::imageNamed("Flip"), StickerView::FlipHandle);
    sticker->setShowEditingHandles(false);
    ViewTags::setTag(sticker, int(count));
    allStickerView.append(sticker);
    if (caption) adoptCaption(sticker);
    ++count;
}

void VideoViewController::setSelectedStickerView(StickerView* sticker) {
    StickerView* previous = selectedSticker_;
    if (!previous && !sticker) return;
    if (previous && previous != sticker) previous->setShowEditingHandles(false);
    selectedSticker_ = sticker;
    if (!sticker) return;
    sticker->setShowEditingHandles(true);
    ViewTags::bringSubviewToFront(sticker);
}

void VideoViewController::bringStickersToFront() {
    for (const QPointer<QWidget>& sticker : allStickerView)
        if (sticker) ViewTags::bringSubviewToFront(sticker);
}

// A tap selects; a caption's tap opens the text style panel, a picture's closes it.
void VideoViewController::stickerViewDidTap(StickerView* sticker) {
    setSelectedStickerView(sticker);
    QWidget* tagged = ViewTags::viewWithTag(sticker->contentView(), ViewTags::tag(sticker));
    const bool caption = qobject_cast<QLabel*>(tagged) != nullptr;
    ViewAnimation::animateLayout(
        view(), ViewAnimation::panelMs,
        [&] {
            textAdjustViewBottomConstraint.setConstant(caption ? 0 : framePanelHidden);
            static_cast<LayoutView*>(view())->layoutIfNeeded();
        },
        [weakSelf = weak_from_this()] {
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->hideRestingPanels();
        });
}

void VideoViewController::stickerViewDidBeginMoving(StickerView* sticker) {
    setSelectedStickerView(sticker);
}

void VideoViewController::stickerViewDidEndMoving(StickerView* sticker) {
    setSelectedStickerView(sticker);
    commitOverlayItems();
}

void VideoViewController::stickerViewDidEndRotating(StickerView*) {
    commitOverlayItems();
}

void VideoViewController::stickerViewDidFlip(StickerView*) {
    commitOverlayItems();
}

void VideoViewController::stickerViewDidClose(StickerView*) {
    commitOverlayItems();
}

void VideoViewController::stickCancelBtn() {
    animateMovePanel(stickerViewBottomConstraint, toolPanelHidden, stickerClosedOffset);
}

void VideoViewController::stickerCross() {
    animateMovePanel(stickerViewBottomConstraint, toolPanelHidden, stickerClosedOffset);
}
