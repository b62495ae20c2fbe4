// The editor's slideshow rendering: the greeting's slideshow → GreetingRender → preview player.
// Every slideshow movie made is kept with the slideshow it shows, so going back to one plays
// it again, and a song change lays the new song under the pictures of a kept movie instead of rendering them.
#include "VideoViewController.h"

#include "greeting/GreetingRender.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/BeatMap.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/media/slideshow/MoviePictureCache.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/ProgressHud.h"

#include <QFile>

namespace {
constexpr auto renderFailedTitle = "The movie could not be made";
} // namespace

Url VideoViewController::slideshowMovieURL() {
    return Url::fileURLWithPath(Paths::temporaryDirectory() + "CreateVideoFromImages.mp4");
}

Url VideoViewController::newMovieURL() {
    return Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string() + ".mp4");
}

Url VideoViewController::knownSlideshowMovie(const Greeting& greeting) const {
    for (const auto& [slideshow, movie] : slideshowMovies)
        if (slideshow.sameSlideshow(greeting) && QFile::exists(movie.path())) return movie;
    return {};
}

Url VideoViewController::keptPicturesOf(const Greeting& slideshow) const {
    const auto songless = [](Greeting greeting) {
        greeting.song = greeting.songFile = QString();
        return greeting.slideshowOnly();
    };
    // Cut to the beat, the pictures' timing follows the song.
    if (slideshow.cutToBeat) return {};
    for (const auto& [kept, movie] : slideshowMovies)
        if (songless(kept) == songless(slideshow) && QFile::exists(movie.path())) return movie;
    return {};
}

void VideoViewController::createVideoFromImages(qint64 index) {
    Greeting candidate = greeting;
    candidate.transition = int(index);
    showSlideshow(candidate, true, renderFailedTitle);
}

void VideoViewController::recreateVideoFromImages(qint64 index) {
    Greeting candidate = greeting;
    candidate.transition = int(index);
    showSlideshow(candidate, false, renderFailedTitle);
}

void VideoViewController::replaceSlideshow(const Greeting& shown) {
    showSlideshow(shown, false, renderFailedTitle);
}

void VideoViewController::showSlideshow(const Greeting& candidate, bool first, const QString& failureTitle) {
    const Greeting slideshow = candidate.slideshowOnly();
    if (const Url known = knownSlideshowMovie(slideshow); !known.isEmpty())
        return adoptSlideshow(slideshow, known, first);
    // The first movie keeps its fixed name; later ones get names of their own, as each is kept.
    slideshowRender = std::make_unique<GreetingRender>(first ? slideshowMovieURL() : newMovieURL());
    // A re-render reuses the photos' pictures of the renders before.
    if (!moviePictures) moviePictures = std::make_shared<MoviePictureCache>();
    slideshowRender->setPictureCache(moviePictures);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    GreetingRender::Completion finished = [weakSelf, slideshow, first, failureTitle](const Url& movie,
                                                                                     const MediaJob& job) {
        if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
            self->finishRender(slideshow, movie, job, first, failureTitle);
    };
    // Another song under pictures already made: they are copied, not rendered again.
    const Url pictures = first ? Url() : keptPicturesOf(slideshow);
    const Done started = pictures.isEmpty()
                             ? slideshowRender->start(slideshow, imgArray, std::move(finished))
                             : slideshowRender->startSongChange(pictures, slideshow, std::move(finished));
    if (!started) {
        Log::line("createVideo failed: " + started.error());
        alertUser(failureTitle, started.error());
        return;
    }
    // The preview rests under the progress card: its drawing would take the render's time.
    if (player) showPlayback(false);
    // A re-render can be cancelled back to the movie before; the first render has none.
    ProgressHud::showJob("Please wait..", *slideshowRender->job(),
                         first ? ProgressHud::Cancel::NotOffered : ProgressHud::Cancel::Offered);
}

void VideoViewController::finishRender(const Greeting& candidate, const Url& movie, const MediaJob& job,
                                       bool first, const QString& failureTitle) {
    ProgressHud::dismiss();
    if (job.status() != MediaJob::Status::Completed) {
        // The greeting and the movie playing stay as they were.
        Log::line((job.status() == MediaJob::Status::Cancelled ? "createVideo cancelled: "
                                                               : "createVideo failed: ") +
                  job.error());
        if (job.status() == MediaJob::Status::Failed) alertUser(failureTitle, job.error());
        // Back to watching the movie before.
        if (player) showPlayback(true);
        transitionPanel->showSwitches(greeting);
        return;
    }
    Greeting shown = candidate;
    // A song without a clear beat keeps the usual timing: the switch turns itself off and says why.
    if (shown.cutToBeat && slideshowRender->keptUsualTiming()) {
        shown.cutToBeat = false;
        alertUser("Cut to the beat", BeatMap::noClearBeatMessage());
    }
    slideshowMovies.emplace_back(shown.slideshowOnly(), movie);
    adoptSlideshow(shown, movie, first);
}

void VideoViewController::adoptSlideshow(const Greeting& candidate, const Url& movie, bool first) {
    currentSlideIndex = candidate.transition;
    // Its slideshow becomes the greeting's, but for the transition: that one is kept by Done.
    Greeting changed = candidate.withDecorationsOf(greeting);
    changed.transition = greeting.transition;
    commit(changed);
    transitionPanel->showSwitches(greeting);
    playMovie(movie, first);
}

void VideoViewController::playMovie(const Url& movie, bool first) {
    videoURL = movie;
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

void VideoViewController::viewCoveredChanged(bool covered) {
    coveredPlayback.coveredChanged(covered, player.get(), [this](bool playing) { showPlayback(playing); });
}
