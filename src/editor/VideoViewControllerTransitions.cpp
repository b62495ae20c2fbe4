// The transition panel: a strip of the 41 transitions; a tap re-renders the
// slideshow with that effect between every pair of photos.
#include "EditorFlags.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr double firstItemX = 5;
constexpr double thumbSide = 98;
constexpr double itemGap = 10;
constexpr double labelY = 110;
constexpr double labelHeight = 20;
constexpr double cornerRadius = 5;
} // namespace

void VideoViewController::buildTransitionStrip() {
    transScrollView = new ScrollStrip(transitionView);
    transScrollView->setObjectName("transScrollView");
    transScrollView->setAccessibleName("Transitions");
    transScrollView->setGeometry(transitionView->rect());
    // The strip follows the panel's size.
    auto* fill = new QVBoxLayout(transitionView);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(transScrollView);

    // Items are added one main-queue task each, in index order, after the work already queued there.
    auto x = std::make_shared<double>(firstItemX);
    const qint64 count = catalogues.transitions.size();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    for (qint64 i = 0; i < count; ++i)
        dispatch::main([weakSelf, x, i] {
            auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
            if (!self || !self->transScrollView) return;
            self->addTransitionItem(i, *x);
            *x += thumbSide + itemGap;
        });
}

void VideoViewController::addTransitionItem(qint64 index, double x) {
    transScrollViewCount = index;
    const QString& name = catalogues.transitions.at(index);

    auto* button = new ThumbnailButton;
    button->setObjectName("transition" + QString::number(index));
    button->setAccessibleName(name);
    button->setGeometry(qRound(x), 1, int(thumbSide), int(thumbSide));
    ViewTags::setTag(button, int(index));
    button->setBackgroundColor(Qt::transparent);
    button->setTitleColor(Qt::white);
    button->setImage(Bundle::imageNamed(catalogues.transImgs.at(index)));
    button->setCornerRadius(cornerRadius);
    button->setBorder(Qt::transparent, 0);
    QObject::connect(button, &QAbstractButton::clicked, transScrollView,
                     [this, button] { transButtonTapped(button); });
    transScrollView->addSubview(button);

    auto* label = new QLabel(name);
    label->setGeometry(qRound(x), int(labelY), int(thumbSide), int(labelHeight));
    ViewTags::setTag(label, int(index));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QString("QLabel { color: black; background: white; border-radius: %1px; }").arg(cornerRadius));
    QFont font = QApplication::font(); // the system font
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    transScrollView->addSubview(label);

    transScrollView->setContentSize(QSizeF((thumbSide + itemGap) * double(transScrollViewCount + 1), 1));
}

void VideoViewController::transButtonTapped(QAbstractButton* sender) {
    const QSize strip = transScrollView->size();
    transScrollView->scrollRectToVisible(
        QRectF(sender->x() - (strip.width() * 0.5 - sender->width() * 0.5), 0, strip.width(), strip.height()),
        true);
    for (QWidget* item : transScrollView->subviews())
        if (auto* thumb = dynamic_cast<ThumbnailButton*>(item))
            thumb->setBorder(Qt::transparent, thumb->borderWidth());
    if (auto* thumb = dynamic_cast<ThumbnailButton*>(sender)) thumb->setBorder(Qt::black, 1);

    const qint64 index = ViewTags::tag(sender);
    editorFlags.transitionChanged = true;
    recreateVideoFromImages(index);
    currentSlideIndex = index;
    for (const QPointer<QWidget>& sticker : allStickerView)
        if (sticker) ViewTags::bringSubviewToFront(sticker);
}

void VideoViewController::transitionCancel() {
    playFromStart(videoURL);
    editorFlags.transitionChanged = false;
    closePanel(transitionViewBottomConstraint, transitionPanelHidden);
}

void VideoViewController::transitionDone() {
    if (editorFlags.transitionChanged) {
        videoURL = urlWithFrame;
        playFromStart(videoURL);
        editorFlags.transitionChanged = false;
    }
    closePanel(transitionViewBottomConstraint, transitionPanelHidden);
}
