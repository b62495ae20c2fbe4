// The filter panel: a strip of colour looks shown on one sample picture; a tap
// recolours the whole movie into a preview, Done keeps it, Cancel or "None"
// returns to the movie as it was. The panel also opens the glitter panel.
#include "EditorFlags.h"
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
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {
constexpr double stripItemY = 1;
constexpr double stripItemSide = 98;
constexpr double stripItemGap = 15;
constexpr double stripCornerRadius = 5;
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

ThumbnailButton* VideoViewController::addStripItem(ScrollStrip* strip, qint64 index,
                                                   const QString& accessibleName) {
    auto* button = new ThumbnailButton;
    button->setObjectName(strip->objectName() + "Item" + QString::number(index));
    button->setAccessibleName(accessibleName);
    button->setGeometry(qRound(double(index) * (stripItemSide + stripItemGap)), int(stripItemY),
                        int(stripItemSide), int(stripItemSide));
    ViewTags::setTag(button, int(index));
    button->setBackgroundColor(Qt::transparent);
    button->setTitleColor(Qt::white);
    button->setCornerRadius(stripCornerRadius);
    button->setBorder(Qt::transparent, 0);
    strip->addSubview(button);
    strip->setContentSize(QSizeF(double(index + 1) * (stripItemSide + stripItemGap), 1));
    return button;
}

void VideoViewController::buildFilterStrip() {
    filterScrollView = new ScrollStrip(filterView);
    filterScrollView->setObjectName("filterScrollView");
    filterScrollView->setAccessibleName("Filters");
    filterScrollView->setFixedHeight(int(stripItemSide + 2 * stripItemY));
    auto* column = new QVBoxLayout(filterView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(filterScrollView);
    QPushButton* glitter = AppButton::make("Glitter", AppButton::Look::Filled,
                                           {.pointSize = 11, .cornerRadius = 15, .padding = "4px 18px"});
    glitter->setObjectName("glitterOpenBtn");
    glitter->setAccessibleName("Glitter");
    QObject::connect(glitter, &QPushButton::clicked, filterView, [this] { openGlitterPanel(); });
    column->addWidget(glitter, 0, Qt::AlignHCenter);
    column->addStretch();

    const QStringList& looks = SharedCatalogues::filterLookupArray();
    std::vector<QPointer<ThumbnailButton>> items;
    for (qsizetype i = 0; i < looks.size(); ++i) {
        ThumbnailButton* item =
            addStripItem(filterScrollView, i, i == 0 ? "No filter" : "Look " + QString::number(i));
        if (i == 0) item->setImage(Bundle::imageNamed("None"));
        QObject::connect(item, &QAbstractButton::clicked, filterScrollView,
                         [this, item] { FilterButtonTapped(item); });
        items.emplace_back(item);
        filterScrollViewCount = i;
    }

    // The looks' thumbnails are made on the pool and shown together when ready.
    auto thumbnails = std::make_shared<std::vector<QImage>>();
    filterThumbnailJob = std::make_unique<MediaJob>("Making the filter thumbnails",
                                                    [thumbnails](MediaJob::Context& context) -> Done {
                                                        *thumbnails = lookThumbnails(context);
                                                        return {};
                                                    });
    filterThumbnailJob->onFinished = [thumbnails, items](const MediaJob&) {
        for (size_t i = 1; i < items.size() && i < thumbnails->size(); ++i)
            if (items[i]) items[i]->setImage((*thumbnails)[i]);
    };
    filterThumbnailJob->start();
}

void VideoViewController::FilterButtonTapped(QAbstractButton* sender) {
    for (QWidget* item : filterScrollView->subviews())
        if (auto* thumb = dynamic_cast<ThumbnailButton*>(item)) thumb->setBorder(Qt::transparent, 0);
    if (auto* thumb = dynamic_cast<ThumbnailButton*>(sender)) thumb->setBorder(Qt::black, 1);

    const qint64 index = ViewTags::tag(sender);
    if (index >= 1) {
        applyFilter(index);
    } else {
        filterJob.reset();
        editorFlags.filterChanged = false;
        discardPreview();
    }
    for (const QPointer<QWidget>& sticker : allStickerView)
        if (sticker) ViewTags::bringSubviewToFront(sticker);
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
