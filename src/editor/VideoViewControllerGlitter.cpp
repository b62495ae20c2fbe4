// The glitter panel, opened from the filter panel: a strip of sparkle pictures;
// a tap lays one over the whole movie into a looping preview, Done keeps it.
#include "EditorFlags.h"
#include "PanelStrips.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/PanelStrip.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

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
    glitterScrollView->scrollRectToVisible(
        QRectF(item->x() - (strip.width() / 2.0 - item->width() / 2.0), 0, strip.width(), strip.height()),
        true);
    const qint64 index = ViewTags::tag(item);
    PanelStrip::markSelected(glitterScrollView, index);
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
    bringStickersToFront();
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
