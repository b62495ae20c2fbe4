// The editor's Done: the greeting (with the stickers and captions on the
// overlay read into it) becomes the movie the share screen opens with. A plain
// slideshow is shared as the movie already made; a decorated greeting is
// rendered whole, once, under the progress card.
#include "OverlayItems.h"
#include "VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "greeting/GreetingRender.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTags.h"
#include "share/ShareViewController.h"

#include <QFile>

namespace {
constexpr auto finishFailedTitle = "The movie could not be finished";
}

// There are three ways out, cheapest first: the slideshow movie when nothing decorates it, the
// last final movie when the greeting has not changed since, and a new render. A plain greeting
// whose slideshow movie is not known falls through to the later two.
void VideoViewController::doneBtnTapped() {
    containerViewCenterConstraint.setConstant(0);
    // Must run before the tests below: they compare and render `greeting`, so a sticker change not
    // yet read into it would be missing from the shared movie.
    commitOverlayItems();
    if (const Url slideshow = knownSlideshowMovie(greeting);
        !greeting.hasDecorations() && !slideshow.isEmpty())
        return pushShareScreen(slideshow);
    // An equal greeting is not enough, as the movie is a file that may have been removed; without
    // it the greeting is rendered again.
    if (finalGreeting == greeting && QFile::exists(finalMovie.path())) return pushShareScreen(finalMovie);
    finalRender = std::make_unique<GreetingRender>(newMovieURL());
    finalRender->setPictureCache(moviePictures);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The callback keeps its own copy of the greeting as it was at the start, so the finished
    // movie is remembered with what it really shows. The weak pointer makes a late callback do
    // nothing once the editor is gone.
    const Done started = finalRender->start(
        greeting, imgArray, [weakSelf, rendered = greeting](const Url& movie, const MediaJob& job) {
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->finishFinalRender(rendered, movie, job);
        });
    if (!started) {
        Log::line("The final movie could not start: " + started.error());
        alertUser(finishFailedTitle, started.error());
        return;
    }
    // Reached only once the render has started, so a refused start leaves the playback as it was.
    // finishFinalRender turns it on again unless the movie was completed.
    if (player) showPlayback(false);
    ProgressHud::showJob("Please wait..", *finalRender->job());
}

void VideoViewController::finishFinalRender(const Greeting& rendered, const Url& movie, const MediaJob& job) {
    ProgressHud::dismiss();
    if (job.status() == MediaJob::Status::Completed) {
        // Greeting and movie are replaced together, and only on completion, because doneBtnTapped
        // trusts them as a pair.
        finalGreeting = rendered;
        finalMovie = movie;
        return pushShareScreen(movie);
    }
    Log::line("The final movie was not made: " + job.error());
    // A cancelled job skips the alert but still gets the log line and the playback back.
    if (job.status() == MediaJob::Status::Failed) alertUser(finishFailedTitle, job.error());
    if (player) showPlayback(true);
}

void VideoViewController::pushShareScreen(const Url& movie) {
    auto share = Storyboard::instantiateAs<ShareViewController>("ShareViewController");
    if (!share) return;
    share->modalPresentationStyle = ModalPresentationCurrentContext;
    share->isVideo = true;
    // Captures nothing of the editor, so it can be called whether or not the editor still exists.
    share->videoURL = movie;
    // Saved or shared, the greeting is finished: nothing is left to continue.
    share->movieKept = [] { GreetingAutosave::finish(); };
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

void VideoViewController::alertUser(const QString& title, const QString& message) {
    auto alert = Alert::alertWithTitle(title, message);
    alert->addAction({"OK", Alert::Style::Default, {}});
    Alert::present(*this, alert);
}

void VideoViewController::sendOverlayBackUnlessDecorated() {
    if (!overlayView) return; // not set up yet
    // Frame 0 is a real frame, hence >= 0; -1 means none. With frame -1, no theme name, no glitter
    // and one hidden sticker, `decorated` stays false and the overlay goes behind.
    bool decorated = framePanel->shownFrame() >= 0 || !gifImgView->gifName().isEmpty() ||
                     !glitterPanel->shownGlitter().isEmpty();
    // An entry whose view has been destroyed reads as null and counts as nothing shown.
    for (const QPointer<QWidget>& sticker : allStickerView)
        decorated = decorated || (sticker && !sticker->isHidden());
    if (!decorated) ViewTags::sendSubviewToBack(overlayView);
}
