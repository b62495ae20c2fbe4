// Stickers and captions on the preview's overlay: placed at its centre, one selected at a time
// (showing its handles, in front of its siblings), each move, turn, flip or close one step of
// the greeting. Captions are sticker views too; they share the selection and the tag count.
#include "CaptionFace.h"
#include "OverlayItems.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"

#include <QEvent>
#include <cmath>

namespace {
constexpr double captionSideInset = 40;
constexpr double captionTop = 30;

// Double clicks on a caption's sticker view.
class DoubleTapWatcher : public QObject {
  public:
    DoubleTapWatcher(QWidget* view, std::function<void()> action)
        : QObject(view), action_(std::move(action)) {
        view->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        action_();
        return true;
    }

  private:
    std::function<void()> action_;
};
} // namespace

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
    if (selectedCaptionLabel())
        textStylePanel->openOverPreview();
    else if (textStylePanel->isOpen())
        animateMovePanel(textStylePanel->bottom(), framePanelHidden,
                         containerViewCenterConstraint.constant());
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

void VideoViewController::addTextSticker(const QString& text) {
    const double width = overlayView->width() - 2 * captionSideInset;
    auto* label = new CaptionLabel;
    // The caption face is asked for when the editor opens, so it is normally ready here.
    auto setFont = [label, text, width](const QFont& font) {
        const double height = CaptionDrawing::measureTextHeight(text, font, width);
        label->setTextBoxGeometry(
            QRect(int(captionSideInset), int(captionTop), int(width), int(std::ceil(height))));
        CaptionStyle style = label->style();
        style.font = font;
        label->setStyle(style);
    };
    setFont(CaptionFace::standIn(CaptionFace::captionSize));
    Fonts::withFont(CaptionFace::name, CaptionFace::captionSize, label, setFont);
    label->setText(text);
    placeSticker(label, true);
}

void VideoViewController::adoptCaption(StickerView* sticker) {
    // The label carries its sticker's tag: the selected caption is found by it.
    ViewTags::setTag(sticker->contentView(), ViewTags::tag(sticker));
    sticker->setAccessibleName("Caption");
    allTxtStickerView.append(sticker);
    new DoubleTapWatcher(sticker, [this, sticker] { textPanel->edit(sticker); });
}

CaptionLabel* VideoViewController::selectedCaptionLabel() const {
    StickerView* selected = selectedStickerView();
    if (!selected) return nullptr;
    QWidget* tagged = ViewTags::viewWithTag(selected->contentView(), ViewTags::tag(selected));
    return dynamic_cast<CaptionLabel*>(tagged);
}
