// The filter panel: a strip of colour looks shown on one sample picture; a tap
// recolours the whole movie into a preview, Done keeps it, Cancel or "None"
// returns to the movie as it was. The panel also opens the glitter panel.
#include "EditorFlags.h"
#include "PanelStrips.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/MovieFilter.h"
#include "platform/media/player/Player.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/PanelStrip.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QFile>
#include <QPushButton>
#include <vector>

namespace {
// The top of the Glitter button, under the strip's items.
constexpr int glitterButtonY = 104;
// The sample picture the looks are shown on, and the side its thumbnails are made at (3 pixels a point).
const QString sampleName = "trans2";
constexpr int thumbnailPixels = 294;

// The sample picture in every look of the catalogue (entry 0 is "None" and stays empty).
std::vector<QImage> lookThumbnails(MediaJob::Context& context) {
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    std::vector<QImage> thumbnails(size_t(looks.size()));
    const QImage sample = Bundle::imageNamed(sampleName)
                              .scaled(thumbnailPixels, thumbnailPixels, Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation);
    if (sample.isNull()) {
        Log::line("The filter sample picture " + sampleName + " is missing");
        return thumbnails;
    }
    for (qsizetype i = 1; i < looks.size() && !context.isCancelled(); ++i) {
        const Result<LookupFilter> look =
            LookupFilter::fromFile(Bundle::urlForResource(looks[i], "png").path());
        if (look)
            thumbnails[size_t(i)] = look->filteredImage(sample);
        else
            Log::line("Filter thumbnail " + looks[i] + ": " + look.error());
        context.setProgress(double(i) / double(looks.size() - 1));
    }
    return thumbnails;
}

} // namespace

void VideoViewController::buildFilterStrip() {
    filterScrollView = new ScrollStrip(filterView);
    filterScrollView->setObjectName("filterScrollView");
    filterScrollView->setAccessibleName("Filters");
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    PanelStrip::fill(
        filterScrollView, filterView, PanelStrips::filters, looks.size(),
        [this](qint64 index, const QRectF&) {
            const QImage picture = index == 0                                ? Bundle::imageNamed("None")
                                   : size_t(index) < filterThumbnails.size() ? filterThumbnails[size_t(index)]
                                                                             : QImage();
            ThumbnailButton* button =
                PanelStrip::thumbnail(picture, PanelStrips::thumbnailCornerRadius,
                                      index == 0 ? QString("No filter") : QString("Look %1").arg(index));
            button->setObjectName("filter" + QString::number(index));
            QObject::connect(button, &QAbstractButton::clicked, filterScrollView,
                             [this, button] { FilterButtonTapped(button); });
            return button;
        },
        &filterScrollViewCount);

    // Under the strip, the way to the glitter panel.
    QPushButton* glitter = AppButton::make("Glitter", AppButton::Look::Filled,
                                           {.pointSize = 11, .cornerRadius = 15, .padding = "4px 18px"});
    glitter->setParent(filterView);
    glitter->setObjectName("glitterOpenBtn");
    glitter->setAccessibleName("Glitter");
    glitter->adjustSize();
    glitter->move((filterView->width() - glitter->width()) / 2, glitterButtonY);
    glitter->raise();
    QObject::connect(glitter, &QPushButton::clicked, filterView, [this] { openGlitterPanel(); });

    // The looks' thumbnails are made on the pool and shown together when ready.
    auto thumbnails = std::make_shared<std::vector<QImage>>();
    filterThumbnailJob = std::make_unique<MediaJob>("Making the filter thumbnails",
                                                    [thumbnails](MediaJob::Context& context) -> Done {
                                                        *thumbnails = lookThumbnails(context);
                                                        return {};
                                                    });
    filterThumbnailJob->onFinished = [this, thumbnails](const MediaJob&) {
        filterThumbnails = std::move(*thumbnails);
        for (QWidget* item : filterScrollView->subviews()) {
            const qint64 index = ViewTags::tag(item);
            auto* thumb = dynamic_cast<ThumbnailButton*>(item);
            if (thumb && index >= 1 && size_t(index) < filterThumbnails.size())
                thumb->setImage(filterThumbnails[size_t(index)]);
        }
    };
    filterThumbnailJob->start();
}

void VideoViewController::FilterButtonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    PanelStrip::markSelected(filterScrollView, index);
    if (index >= 1) {
        applyFilter(index);
    } else {
        filterJob.reset();
        editorFlags.filterChanged = false;
        discardPreview();
    }
    bringStickersToFront();
}

void VideoViewController::applyFilter(qint64 index) {
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    if (index < 1 || index >= looks.size()) return;
    // One filter job at a time: a new look replaces the one being made (its file goes with it).
    filterJob.reset();
    if (videoURL.isEmpty() || !QFile::exists(videoURL.path())) {
        reportPreviewFailure("The filter", "There is no movie to recolour yet.");
        return;
    }
    const Url lookup = Bundle::urlForResource(looks[int(index)], "png");
    if (lookup.isEmpty()) {
        reportPreviewFailure("The filter", "The look " + looks[int(index)] + " is missing.");
        return;
    }
    editorFlags.filterChanged = true;
    // The preview keeps the movie's own pixel size; the look is read on the pool.
    const Url source = videoURL;
    const Url output = Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string() + ".mp4");
    filterJob = std::make_unique<MediaJob>(
        "Filtering the movie", [source, lookup, output](MediaJob::Context& context) -> Done {
            const Result<LookupFilter> look = LookupFilter::fromFile(lookup.path());
            if (!look) return failure(look.error());
            return MovieFilter::filterMovie(source, *look, output, context);
        });
    filterJob->onFinished = [this, output](const MediaJob& job) {
        ProgressHud::dismiss();
        if (job.status() == MediaJob::Status::Completed && !videoURL.isEmpty()) {
            urlWithFrame = output;
            playFromStart(output);
            ButtonState::setImage(playPauseBtn, "pauseBtn");
            return;
        }
        // Nothing to keep: Done must not adopt an earlier preview the player no longer shows.
        editorFlags.filterChanged = false;
        discardPreview();
        if (job.status() == MediaJob::Status::Failed) reportPreviewFailure("The filter", job.error());
    };
    ProgressHud::showJob("Please wait..", *filterJob);
    filterJob->start();
}

void VideoViewController::discardPreview() {
    urlWithFrame = videoURL;
    replayVideo();
}

void VideoViewController::reportPreviewFailure(const QString& what, const QString& reason) {
    Log::line(what + " failed: " + reason);
    auto alert = Alert::alertWithTitle(what + " could not be applied", reason);
    alert->addAction({"OK", Alert::Style::Default, {}});
    Alert::present(*this, alert);
}

void VideoViewController::filterDoneBtn() {
    if (editorFlags.filterChanged) {
        videoURL = urlWithFrame;
        replayVideo();
        editorFlags.filterChanged = false;
    }
    closePanel(filterViewBottomConstraint, toolPanelHidden);
}

void VideoViewController::filterCancel() {
    filterJob.reset();
    editorFlags.filterChanged = false;
    urlWithFrame = videoURL;
    closePanel(filterViewBottomConstraint, toolPanelHidden, true);
}

void VideoViewController::openGlitterPanel() {
    // The look chosen here stays (its preview is what plays); glitter is laid over it.
    if (editorFlags.filterChanged) {
        videoURL = urlWithFrame;
        editorFlags.filterChanged = false;
    }
    movePanel(filterViewBottomConstraint, toolPanelHidden, panelOpenOffset);
    animateMovePanel(glitterViewBottomConstraint, 0, panelOpenOffset);
}
