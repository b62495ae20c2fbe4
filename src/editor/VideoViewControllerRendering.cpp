// The editor's slideshow rendering: photos → movie maker → preview player.
#include "VideoViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/ProgressHud.h"

namespace {
constexpr auto renderFailedTitle = "The movie could not be made";
} // namespace

Url VideoViewController::slideshowMovieURL() {
    return Url::fileURLWithPath(Paths::temporaryDirectory() + "CreateVideoFromImages.mp4");
}

std::vector<int> VideoViewController::effectListForIndex(qint64 index) const {
    const int code = catalogues.effectss[size_t(index)];
    return std::vector<int>(imgArray.isEmpty() ? 0 : size_t(imgArray.size() - 1), code);
}

void VideoViewController::chooseSoundtrack() {
    if (!musicChanged) audioUrl = Bundle::urlForResource(selectedSong, "mp3");
}

void VideoViewController::createVideoFromImages(qint64 index) {
    renderSlideshow(index, true);
}

void VideoViewController::recreateVideoFromImages(qint64 index) {
    renderSlideshow(index, false);
}

void VideoViewController::renderSlideshow(qint64 index, bool first) {
    if (index < 0 || index >= qint64(catalogues.effectss.size())) {
        Log::line(QString("createVideo failed: no transition at index %1").arg(index));
        return;
    }
    const std::vector<int> effects = effectListForIndex(index);
    chooseSoundtrack();
    movieMaker = std::make_shared<MovieMaker>(slideshowMovieURL());
    // A re-render with another transition reuses the photos' pictures of the renders before.
    if (!moviePictures) moviePictures = std::make_shared<MoviePictureCache>();
    movieMaker->setPictureCache(moviePictures);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    const Done started = movieMaker->createVideo(
        imgArray, effects, audioUrl, MovieMaker::photoSeconds, MovieMaker::transitionSeconds,
        [weakSelf, first](const Url& movie, const MediaJob& job) {
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->finishRender(movie, job, first);
        });
    if (!started) {
        Log::line("createVideo failed: " + started.error());
        alertUser(renderFailedTitle, started.error());
        return;
    }
    // The preview rests under the progress card: its drawing would take the render's time.
    if (player) showPlayback(false);
    // A re-render can be cancelled back to the movie before; the first render has none.
    ProgressHud::showJob("Please wait..", *movieMaker->job(),
                         first ? ProgressHud::Cancel::NotOffered : ProgressHud::Cancel::Offered);
}

void VideoViewController::finishRender(const Url& movie, const MediaJob& job, bool first) {
    ProgressHud::dismiss();
    if (job.status() != MediaJob::Status::Completed) {
        // The previous movie (if any) stays in the player and in the movie locations.
        Log::line((job.status() == MediaJob::Status::Cancelled ? "createVideo cancelled: "
                                                               : "createVideo failed: ") +
                  job.error());
        if (job.status() == MediaJob::Status::Failed) alertUser(renderFailedTitle, job.error());
        // Back to watching the movie before.
        if (player) showPlayback(true);
        return;
    }
    playMovie(movie, first);
}

void VideoViewController::playMovie(const Url& movie, bool first) {
    videoURL = movie;
    urlWithFrame = movie;
    // A re-render after a failed first render has no player to swap into yet.
    if (first || !player) {
        setupPlayer(movie);
        return;
    }
    player->replaceCurrentItem(PlayerItem::create(movie));
    player->play();
    ButtonState::setImage(playPauseBtn, "pauseBtn");
    observeEndOfCurrentItem();
}

void VideoViewController::setupPlayer(const Url& movie) {
    player = Player::create(movie);
    vcPlayer->setPlayer(player);
    vcPlayer->setVideoGravity(VideoGravity::ResizeAspectFill);
    vcPlayer->setShowsPlaybackControls(true);
    vcPlayer->showIn(playerView);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Playback starts after the work already queued on the main queue.
    dispatch::main([weakSelf] {
        auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
        if (!self || !self->player) return;
        self->player->play();
        ButtonState::setImage(self->playPauseBtn, "pauseBtn");
    });
    observeEndOfCurrentItem();
}

void VideoViewController::observeEndOfCurrentItem() {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Loop: back to the start and play on.
    player->observeEndOfItem(player->currentItem(), [weakSelf] {
        auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
        if (!self || !self->player) return;
        self->player->seekToTime(MediaTime::zero());
        self->player->play();
        ButtonState::setImage(self->playPauseBtn, "pauseBtn");
    });
}

void VideoViewController::playPauseBtnTapped(QAbstractButton* sender) {
    if (!player || !sender) return;
    const bool selected = !ButtonState::isSelected(sender);
    ButtonState::setSelected(sender, selected);
    showPlayback(selected);
}

void VideoViewController::showPlayback(bool playing) {
    if (playing)
        player->play();
    else
        player->pause();
    ButtonState::setImage(playPauseBtn, playing ? "pauseBtn" : "playBtn");
}

void VideoViewController::viewWillDisappear(bool) {
    if (player) showPlayback(false);
}
