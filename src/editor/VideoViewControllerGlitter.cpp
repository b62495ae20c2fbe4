// The glitter panel, opened from the filter panel: a strip of sparkle pictures;
// a tap lays one over the whole movie into a looping preview, Done keeps it.
#include "EditorFlags.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QVBoxLayout>

void VideoViewController::buildGlitterStrip() {
    glitterScrollView = new ScrollStrip(glitterView);
    glitterScrollView->setObjectName("glitterScrollView");
    glitterScrollView->setAccessibleName("Glitters");
    auto* fill = new QVBoxLayout(glitterView);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(glitterScrollView);
    const QStringList& thumbs = SharedCatalogues::glitterThumbArray();
    for (qsizetype i = 0; i < thumbs.size(); ++i) {
        ThumbnailButton* item = addStripItem(glitterScrollView, i, "Glitter " + QString::number(i + 1));
        item->setImage(Bundle::imageNamed(thumbs[i]));
        QObject::connect(item, &QAbstractButton::clicked, glitterScrollView,
                         [this, item] { glitterButtonTapped(item); });
        glitterScrollViewCount = i;
    }
}

void VideoViewController::glitterButtonTapped(QWidget* sender) {
    applyGlitter(sender);
}

void VideoViewController::applyGlitter(QWidget* item) {
    const QSize strip = glitterScrollView->size();
    glitterScrollView->scrollRectToVisible(
        QRectF(item->x() - (strip.width() / 2.0 - item->width() / 2.0), 0, strip.width(), strip.height()),
        true);
    for (QWidget* other : glitterScrollView->subviews())
        if (auto* thumb = dynamic_cast<ThumbnailButton*>(other)) thumb->setBorder(Qt::transparent, 0);
    if (auto* thumb = dynamic_cast<ThumbnailButton*>(item)) thumb->setBorder(Qt::black, 1);

    const qint64 index = ViewTags::tag(item);
    const QStringList& glitters = SharedCatalogues::glitterArray();
    if (index < 0 || index >= glitters.size()) return;
    // One composition at a time: a new glitter replaces the one being made.
    glitterProcessor.reset();
    const std::shared_ptr<OverlayMediaItem> movie = OverlayMediaItem::fromUrl(videoURL);
    if (!movie) {
        reportPreviewFailure("The glitter", "There is no movie with pictures to lay it over.");
        return;
    }
    const QImage picture = Bundle::imageNamed(glitters[int(index)]);
    if (picture.isNull()) {
        reportPreviewFailure("The glitter", "The picture " + glitters[int(index)] + " is missing.");
        return;
    }
    editorFlags.glitterChanged = true;
    // The compositor scales the picture while it draws it, on the pool.
    movie->addElements({{picture, QRectF(QPointF(0, 0), glitterSize(QSizeF(movie->naturalSize()),
                                                                    QSizeF(picture.size())))}});
    glitterProcessor = std::make_unique<OverlayProcessor>();
    const Done started = glitterProcessor->process(movie, [this](const Url& processed, const MediaJob& job) {
        ProgressHud::dismiss();
        if (!processed.isEmpty()) {
            finishGlitter(processed);
            return;
        }
        editorFlags.glitterChanged = false;
        discardPreview();
        if (job.status() == MediaJob::Status::Failed) reportPreviewFailure("The glitter", job.error());
    });
    if (!started) {
        editorFlags.glitterChanged = false;
        reportPreviewFailure("The glitter", started.error());
        return;
    }
    ProgressHud::showJob("Please wait..", *glitterProcessor->job());
    for (const QPointer<QWidget>& sticker : allStickerView)
        if (sticker) ViewTags::bringSubviewToFront(sticker);
}

void VideoViewController::finishGlitter(const Url& movie) {
    urlWithFrame = movie;
    playFromStart(urlWithFrame);
    ButtonState::setImage(playPauseBtn, "pauseBtn");
    // The preview loops until the panel closes.
    if (player) observeEndOfCurrentItem();
}

void VideoViewController::glitterDone() {
    if (editorFlags.glitterChanged) {
        videoURL = urlWithFrame;
        editorFlags.glitterChanged = false;
    }
    closePanel(glitterViewBottomConstraint, toolPanelHidden);
}

void VideoViewController::glitterCancel() {
    glitterProcessor.reset();
    editorFlags.glitterChanged = false;
    urlWithFrame = videoURL;
    closePanel(glitterViewBottomConstraint, toolPanelHidden, true);
}
