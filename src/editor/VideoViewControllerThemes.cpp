// The theme panel: a strip of animated themes previewed live over the movie;
// its Done burns the chosen animation into the movie over the whole picture.
#include "EditorFlags.h"
#include "PanelStrips.h"
#include "VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/ThemeExport.h"
#include "platform/media/player/Player.h"
#include "platform/ui/LoopingGif.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

namespace {
const QString themeStatus = "Please Wait";
}

void VideoViewController::buildThemeStrip() {
    themeScrollView = new ScrollStrip(themeView);
    themeScrollView->setObjectName("themeScrollView");
    themeScrollView->setAccessibleName("Themes");
    PanelStrip::fill(
        themeScrollView, themeView, PanelStrips::themes, catalogues.themeThumbs.size(),
        [this](qint64 index, const QRectF& frame) {
            const QString& label = catalogues.themeText.at(index);
            // The first item ("None") is a still picture; the others animate in place.
            ThumbnailButton* button = PanelStrip::thumbnail(
                index == 0 ? Bundle::imageNamed(catalogues.themeThumbs.at(index)) : QImage(),
                PanelStrips::thumbnailCornerRadius, "Theme " + label);
            button->setObjectName("theme" + QString::number(index));
            if (index > 0) {
                auto* animation = new LoopingGif(button, [button](const QImage& picture) {
                    button->setImage(picture);
                }); // owned by the button
                animation->play(catalogues.themeThumbs.at(index));
            }
            QObject::connect(button, &QAbstractButton::clicked, themeScrollView,
                             [this, button] { themebuttonTapped(button); });
            PanelStrip::addCaption(themeScrollView, label, PanelStrips::captionFrame(frame.x()), index);
            return button;
        },
        &themeScrollViewCount);
}

void VideoViewController::themebuttonTapped(QAbstractButton* sender) {
    const qint64 index = ViewTags::tag(sender);
    const QString& animation = catalogues.themeArray.at(index);
    if (index > 0 && Bundle::urlForResource(animation, "gif").isEmpty())
        return reportPreviewFailure("The theme", "The theme animation " + animation + " is missing.");
    PanelStrip::markSelected(themeScrollView, index);
    editorFlags.themeChanged = true;
    selectedGif = animation;
    ViewTags::bringSubviewToFront(overlayView);
    // "None" has no animation: the preview clears.
    gifImgView->setGifNamed(selectedGif);
    bringStickersToFront();
}

void VideoViewController::themeDone() {
    closePanel(themeViewBottomConstraint, framePanelHidden);
    if (!editorFlags.themeChanged) return;
    editorFlags.themeChanged = false;
    applyThemeToMovie(videoURL);
}

void VideoViewController::applyThemeToMovie(const Url& movie) {
    const Url gif = selectedGif.isEmpty() ? Url() : Bundle::urlForResource(selectedGif, "gif");
    if (gif.isEmpty()) {
        // "None": no animation to burn in, and none to preview.
        clearThemePreview();
        return;
    }
    ProgressHud::show(themeStatus);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    themeExport = startThemeExport(movie, gif, [weakSelf](const Url& exported, const MediaJob& job) {
        if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
            self->finishThemeExport(exported, job);
    });
    if (!themeExport) {
        ProgressHud::dismiss();
        clearThemePreview();
        alertUser("The theme could not be added", "The movie could not be read.");
        return;
    }
    ProgressHud::showJob(themeStatus, *themeExport->job());
}

void VideoViewController::finishThemeExport(const Url& exported, const MediaJob& job) {
    if (!exported.isEmpty()) {
        confirmedGif = selectedGif;
        adoptThemedMovie(exported);
        return;
    }
    // The movie stays as it was, so the preview goes too: what shows is what the movie will hold.
    ProgressHud::dismiss();
    clearThemePreview();
    if (job.status() != MediaJob::Status::Cancelled) alertUser("The theme could not be added", job.error());
}

void VideoViewController::adoptThemedMovie(const Url& movie) {
    if (movie.isEmpty()) return;
    videoURL = movie;
    if (player) {
        replayVideo();
        observeEndOfCurrentItem();
    }
    // The theme is inside the movie now.
    gifImgView->setGifNamed(QString());
    PanelStrip::markSelected(themeScrollView, -1);
    sendOverlayBackUnlessDecorated();
    ProgressHud::dismiss();
}

// Cancel takes the preview away, so a theme the user turned down never reaches the movie.
void VideoViewController::themeCancel() {
    editorFlags.themeChanged = false;
    clearThemePreview();
    closePanel(themeViewBottomConstraint, framePanelHidden);
}

void VideoViewController::clearThemePreview() {
    if (gifImgView) gifImgView->setGifNamed(QString());
    selectedGif = confirmedGif;
    PanelStrip::markSelected(themeScrollView, -1);
    sendOverlayBackUnlessDecorated();
}
