/*
 * Lets the user try colour looks on the playing preview before one is stored in the greeting. A
 * tap goes through showLook(), which loads the look's lookup picture, remembers its name in
 * shownLook_ and hands the player a function that recolours its pictures. The greeting itself
 * changes in filterDoneBtn(), while filterCancel() draws the greeting's look again. The strip
 * appears at once with blank items, and a background job started at the end of buildBody()
 * supplies their thumbnails. Looks are addressed by their position in the shared catalogue, which
 * is also the item's tag, with 0 standing for no look.
 */
#include "FilterPanel.h"

#include "GlitterPanel.h"
#include "PanelStrips.h"
#include "SharedCatalogues.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QPushButton>

namespace {
// The top of the Glitter button, under the strip's items.
constexpr int glitterButtonY = 104;
// The sample picture the looks are shown on, and the side its thumbnails are made at (3 pixels a point).
const QString sampleName = "trans2";
// 294 pixels at 3 a point make a side of 98 points.
constexpr int thumbnailPixels = 294;

// The sample picture in every look of the catalogue (entry 0 is "None" and stays empty).
std::vector<QImage> lookThumbnails(MediaJob::Context& context) {
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    // Sized up front so that positions match the catalogue even where a look fails or the job is
    // cancelled: those entries stay null images.
    std::vector<QImage> thumbnails(size_t(looks.size()));
    // Expanding makes the shorter side 294 and lets the longer one exceed it: 400 x 300 becomes
    // 392 x 294. This works on QImage, which may be used outside the GUI thread, unlike QPixmap.
    const QImage sample = Bundle::imageNamed(sampleName)
                              .scaled(thumbnailPixels, thumbnailPixels, Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation);
    if (sample.isNull()) {
        Log::line("The filter sample picture " + sampleName + " is missing");
        return thumbnails;
    }
    // Cancelling takes effect between two looks; the thumbnails made so far are still returned.
    for (qsizetype i = 1; i < looks.size() && !context.isCancelled(); ++i) {
        // A look that can't be loaded is logged and skipped, so one bad file doesn't cost the
        // others their thumbnails.
        const Result<LookupFilter> look =
            LookupFilter::fromFile(Bundle::urlForResource(looks[i], "png").path());
        if (look)
            thumbnails[size_t(i)] = look->filteredImage(sample);
        else
            Log::line("Filter thumbnail " + looks[i] + ": " + look.error());
        // With 5 looks the steps report 0.25, 0.5, 0.75 and 1. A catalogue of one entry never gets
        // here, so the divisor is not 0.
        context.setProgress(double(i) / double(looks.size() - 1));
    }
    return thumbnails;
}

// Recolours a picture of the player (its pixels in any 32-bit order) through `look`.
void drawThroughLook(const LookupFilter& look, QImage& picture) {
    // This format has a fixed byte order of red, green, blue and a filler byte, whereas
    // Format_RGB32 depends on the machine's.
    picture.convertTo(QImage::Format_RGBX8888);
    // bits() detaches shared pixels first, so other copies of the image keep their colours.
    look.filterPicture(picture.bits(), int(picture.bytesPerLine()), picture.width(), picture.height());
}
} // namespace

FilterPanel::FilterPanel(VideoViewController& editor)
    : EditorPanel(editor, {"filterPanel", "Filters", 140, "filterCancel", "filterDoneBtn"},
                  VideoViewController::toolPanelHidden, false) {}

// Defined here, where MediaJob is a complete type: the header only declares it, and the unique_ptr
// has to delete it.
FilterPanel::~FilterPanel() = default;

void FilterPanel::buildBody(QWidget* body) {
    filterScrollView = new ScrollStrip(body);
    filterScrollView->setObjectName("filterScrollView");
    filterScrollView->setAccessibleName("Filters");
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    PanelStrip::fill(
        filterScrollView, body, PanelStrips::filters, looks.size(),
        [this](qint64 index, const QRectF&) {
            // An item made before the job is done gets an empty picture, which onFinished
            // replaces; one made later takes its thumbnail directly.
            const QImage picture = index == 0                                ? Bundle::imageNamed("None")
                                   : size_t(index) < filterThumbnails.size() ? filterThumbnails[size_t(index)]
                                                                             : QImage();
            ThumbnailButton* button =
                PanelStrip::thumbnail(picture, PanelStrips::thumbnailCornerRadius,
                                      index == 0 ? QString("No filter") : QString("Look %1").arg(index));
            button->setObjectName("filter" + QString::number(index));
            // show() may have set a look before the card was built, so the mark is put on while
            // the item is made.
            if (index == lookIndex(shownLook_)) PanelStrip::markItem(button, true);
            QObject::connect(button, &QAbstractButton::clicked, filterScrollView,
                             [this, button] { FilterButtonTapped(button); });
            return button;
        },
        &filterScrollViewCount);

    // Under the strip, the way to the glitter panel.
    QPushButton* glitter = AppButton::make("Glitter", AppButton::Look::Filled,
                                           {.pointSize = 11, .cornerRadius = 15, .padding = "4px 18px"});
    glitter->setParent(body);
    glitter->setObjectName("glitterOpenBtn");
    glitter->setAccessibleName("Glitter");
    // The button needs its final size before it is centred: 95 wide in a body of 375 puts it at x
    // = 140.
    glitter->adjustSize();
    glitter->move((body->width() - glitter->width()) / 2, glitterButtonY);
    glitter->raise();
    QObject::connect(glitter, &QPushButton::clicked, body, [this] { openGlitterPanel(); });
    startThumbnails();
}

// The looks' thumbnails are made on the pool and shown together when ready.
void FilterPanel::startThumbnails() {
    // The job writes to this shared vector and not to filterThumbnails, which the panel may read
    // meanwhile. Both closures own it, so it lives until the later one is gone.
    auto thumbnails = std::make_shared<std::vector<QImage>>();
    filterThumbnailJob = std::make_unique<MediaJob>("Making the filter thumbnails",
                                                    [thumbnails](MediaJob::Context& context) -> Done {
                                                        *thumbnails = lookThumbnails(context);
                                                        return {};
                                                    });
    // Changes widgets, so it has to run on the GUI thread.
    filterThumbnailJob->onFinished = [this, thumbnails](const MediaJob&) {
        filterThumbnails = std::move(*thumbnails);
        for (QWidget* item : filterScrollView->subviews()) {
            const qint64 index = ViewTags::tag(item);
            auto* thumb = dynamic_cast<ThumbnailButton*>(item);
            // Item 0 keeps its own "None" picture.
            if (thumb && index >= 1 && size_t(index) < filterThumbnails.size())
                thumb->setImage(filterThumbnails[size_t(index)]);
        }
    };
    // Started after onFinished is set, so that a quick job can't end unheard.
    filterThumbnailJob->start();
}

// The mark moves only when showLook() succeeds, so after a failed tap the strip still marks the
// look that is drawn.
void FilterPanel::FilterButtonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    const QStringList& looks = SharedCatalogues::filterLookupArray();
    if (index < 0 || index >= looks.size()) return;
    // Item 0 is "None".
    if (showLook(index == 0 ? QString() : looks[int(index)]))
        PanelStrip::markSelected(filterScrollView, index);
    editor.bringStickersToFront();
}

void FilterPanel::show(const Greeting& greeting) {
    showLook(greeting.look);
    if (filterScrollView) PanelStrip::markSelected(filterScrollView, lookIndex(greeting.look));
}

// Both failure paths return before shownLook_ or the player is touched. Without a player the
// choice is still remembered, and Done can store it.
bool FilterPanel::showLook(const QString& look) {
    PlayerViewController* player = editor.vcPlayer.get();
    if (look.isEmpty()) {
        shownLook_.clear();
        if (player) player->setFrameFilter({});
        return true;
    }
    const Url lookup = Bundle::urlForResource(look, "png");
    if (lookup.isEmpty()) {
        editor.reportPreviewFailure("The filter", "The look " + look + " is missing.");
        return false;
    }
    Result<LookupFilter> filter = LookupFilter::fromFile(lookup.path());
    if (!filter) {
        editor.reportPreviewFailure("The filter", filter.error());
        return false;
    }
    shownLook_ = look;
    // The function owns the loaded look and doesn't hold the panel, so the file is read once per
    // choice and not for each picture.
    if (player)
        player->setFrameFilter(
            [filter = std::move(filter).value()](QImage& picture) { drawThroughLook(filter, picture); });
    return true;
}

// A name the catalogue doesn't have gives -1, which differs from 0 for no look.
qint64 FilterPanel::lookIndex(const QString& look) {
    return look.isEmpty() ? 0 : SharedCatalogues::filterLookupArray().indexOf(look);
}

// Works on a copy, so commit() gets the changed greeting while editor.greeting still holds the old
// one.
void FilterPanel::filterDoneBtn() {
    Greeting changed = editor.greeting;
    changed.look = shownLook_;
    editor.commit(changed);
    close();
}

void FilterPanel::filterCancel() {
    show(editor.greeting);
    close(true);
}

// Moves the card away without close(), which would send the preview back to the centre between the
// two panels.
void FilterPanel::openGlitterPanel() {
    // The look chosen here stays shown, still pending: the glitter panel's Done or Cancel decides it.
    editor.movePanel(bottom(), VideoViewController::toolPanelHidden, VideoViewController::panelOpenOffset);
    editor.glitterPanel->open();
}
