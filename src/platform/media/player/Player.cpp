#include "platform/media/player/Player.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/media/player/AudioOutput.h"
#include "platform/media/player/PlayerEvent.h"
#include "platform/media/player/RenderLoop.h"
#include "platform/media/player/VideoRenderer.h"

#include <QFileInfo>
#include <QPointer>
#include <clocale>
#include <mpv/client.h>
#include <mutex>

namespace {

// Positions and durations are reported on the common 90 kHz video clock, which holds
// the frame times of 24, 25, 30 and 60 fps movies exactly.
constexpr int32_t kTimescale = 90000;

const QString kCannotStart = QStringLiteral("libmpv could not start");

void setOption(mpv_handle* mpv, const char* name, const char* value) {
    if (mpv_set_option_string(mpv, name, value) < 0)
        Log::line(QStringLiteral("Player: mpv ignores option %1=%2").arg(name, value));
}

// A started mpv core set up for this player, or null (logged) when libmpv cannot start.
mpv_handle* startMpv() {
    mpv_handle* mpv = mpv_create();
    if (!mpv) {
        Log::line(QStringLiteral("Player: ") + kCannotStart);
        return nullptr;
    }
    setOption(mpv, "vo", "libmpv");
    setOption(mpv, "hwdec", "no");
    setOption(mpv, "idle", "yes");
    setOption(mpv, "pause", "yes");
    setOption(mpv, "osd-level", "0");
    setOption(mpv, "audio-display", "no");
    // Stay on the last frame at the end, without pausing: the end action decides that.
    setOption(mpv, "keep-open", "yes");
    setOption(mpv, "keep-open-pause", "no");
    audio_output::configure(mpv);
    if (const int error = mpv_initialize(mpv); error < 0) {
        Log::line(QStringLiteral("Player: %1: %2").arg(kCannotStart, mpv_error_string(error)));
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

} // namespace

// An mpv core and the loop that draws its pictures; both null when mpv could not start.
struct Player::Core {
    mpv_handle* mpv = nullptr;
    std::shared_ptr<RenderLoop> renderLoop;

    void shutDown() {
        if (renderLoop) renderLoop->stop();
        if (mpv) mpv_terminate_destroy(mpv);
        *this = {};
    }
};

// The start of a player's core, shared between the player and the thread that starts it.
struct Player::Startup {
    std::thread thread;
    std::mutex mutex;
    std::optional<Core> core; // set by the thread, taken by the player

    std::optional<Core> take() {
        std::lock_guard lock(mutex);
        return std::exchange(core, std::nullopt);
    }
};

Player::Player(std::shared_ptr<PlayerItem> item) : renderer_(std::make_unique<VideoRenderer>()) {
    startCore();
    if (item) replaceCurrentItem(std::move(item));
}

void Player::startCore() {
    // mpv refuses to start under a locale whose numbers use a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    startup_ = std::make_shared<Startup>();
    startup_->thread = std::thread([startup = startup_, self = QPointer<Player>(this)]() mutable {
        Core core{startMpv(), nullptr};
        // The render context must exist before the player loads a movie.
        if (core.mpv) core.renderLoop = std::make_shared<RenderLoop>(core.mpv);
        {
            std::lock_guard lock(startup->mutex);
            startup->core = core;
        }
        // A player that went meanwhile leaves the core to its own shutdown.
        dispatch::main([self = std::move(self)] {
            if (self) self->adoptCore();
        });
    });
}

void Player::adoptCore() {
    std::optional<Core> core = startup_->take();
    if (!core) return;
    starting_ = false;
    if (!core->mpv) {
        if (item_) failCurrentItem(kCannotStart);
        return;
    }
    mpv_ = core->mpv;
    renderLoop_ = std::move(core->renderLoop);
    mpv_observe_property(mpv_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 0, "time-pos", MPV_FORMAT_DOUBLE);
    eventThread_ = std::thread([this] { waitForEvents(); });
    renderer_->attach(mpv_, renderLoop_);
    if (volumePercent_) mpv_set_property_async(mpv_, 0, "volume", MPV_FORMAT_DOUBLE, &*volumePercent_);
    if (muted_) setMuted(*muted_);
    if (rate_ != 0) setPaused(false);
    if (item_) loadCurrentItem();
}

Player::~Player() {
    if (mpv_) {
        stopping_ = true;
        mpv_wakeup(mpv_);
        eventThread_.join();
        int paused = 1; // silent at once; the rest of the shutdown may take a while
        mpv_set_property_async(mpv_, 0, "pause", MPV_FORMAT_FLAG, &paused);
    }
    renderer_.reset();
    // Freeing the render context waits for mpv's video output to let go of it, up to a
    // few hundred milliseconds while a movie plays, and a core still starting has to be
    // waited for: that happens off the GUI thread.
    dispatch::global(dispatch::Qos::Background,
                     [startup = std::move(startup_), core = Core{mpv_, std::move(renderLoop_)}]() mutable {
                         startup->thread.join();
                         if (std::optional<Core> unused = startup->take()) unused->shutDown();
                         core.shutDown();
                     });
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    item_ = std::move(item);
    loaded_ = false;
    atEnd_ = false;
    expectedEntryId_ = -1;
    std::vector<std::function<void()>> unfinished = std::move(takenSeeks_);
    takenSeeks_.clear();
    for (auto& [request, completion] : sentSeeks_)
        unfinished.push_back(std::move(completion));
    sentSeeks_.clear();
    if (seekAfterLoad_) unfinished.push_back(std::move(seekAfterLoad_->completion));
    seekAfterLoad_.reset();
    finishSeeksLater(std::move(unfinished));

    if (starting_) return;
    if (!mpv_) {
        if (item_) item_->markFailed(kCannotStart);
        return;
    }
    loadCurrentItem();
}

void Player::loadCurrentItem() {
    if (!item_) {
        const char* args[] = {"stop", nullptr};
        mpv_command_async(mpv_, 0, args);
        return;
    }
    // An absolute path can never be taken for a protocol or an option.
    const QByteArray path = QFileInfo(item_->url().path()).absoluteFilePath().toUtf8();
    // Turned movies are turned by a filter, and mpv's own turning is switched off for them.
    QByteArray turn;
    switch (item_->rotationDegrees) {
    case 90:
        turn = "video-rotate=no,vf=lavfi=[transpose=clock]";
        break;
    case 180:
        turn = "video-rotate=no,vf=lavfi=[rotate=PI]";
        break;
    case 270:
        turn = "video-rotate=no,vf=lavfi=[transpose=cclock]";
        break;
    default:
        turn = "video-rotate=0,vf=";
    }
    const char* args[] = {"loadfile", path.constData(), "replace", turn.constData(), nullptr};
    latestLoadRequest_ = nextRequestId_++;
    mpv_command_async(mpv_, latestLoadRequest_, args);
}

void Player::play() {
    setRate(1);
    setPaused(false);
}

void Player::pause() {
    setRate(0);
    setPaused(true);
}

void Player::setRate(float rate) {
    if (rate == rate_) return;
    rate_ = rate;
    emit rateChanged(rate_);
}

void Player::setPaused(bool paused) {
    if (!mpv_) return;
    int flag = paused;
    mpv_set_property_async(mpv_, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void Player::seekToTime(const MediaTime& time, const MediaTime& toleranceBefore,
                        const MediaTime& toleranceAfter, std::function<void()> completion) {
    PendingSeek seek{time, !(toleranceBefore.isIndefinite() && toleranceAfter.isIndefinite()),
                     std::move(completion)};
    if ((!mpv_ && !starting_) || !item_ || !time.isNumeric()) {
        finishSeeksLater({std::move(seek.completion)});
        return;
    }
    if (!loaded_) {
        if (seekAfterLoad_) finishSeeksLater({std::move(seekAfterLoad_->completion)});
        seekAfterLoad_ = std::move(seek);
        return;
    }
    startSeek(std::move(seek));
}

void Player::seekToTime(const MediaTime& time, std::function<void()> completion) {
    seekToTime(time, MediaTime::zero(), MediaTime::zero(), std::move(completion));
}

void Player::startSeek(PendingSeek seek) {
    const QByteArray seconds = QByteArray::number(seek.time.seconds(), 'g', 17);
    const char* args[] = {"seek", seconds.constData(), seek.exact ? "absolute+exact" : "absolute+keyframes",
                          nullptr};
    const uint64_t request = nextRequestId_++;
    sentSeeks_[request] = std::move(seek.completion);
    mpv_command_async(mpv_, request, args);
}

void Player::finishSeeksLater(std::vector<std::function<void()>> completions) {
    std::erase_if(completions, [](const auto& completion) { return !completion; });
    if (completions.empty()) return;
    QMetaObject::invokeMethod(
        this, [this, completions = std::move(completions)] { runHandlers(completions); },
        Qt::QueuedConnection);
}

MediaTime Player::currentTime() const {
    if (seekAfterLoad_) return seekAfterLoad_->time;
    double seconds = 0;
    if (!mpv_ || !loaded_ || mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return MediaTime::zero();
    const MediaTime time = MediaTime::fromSeconds(std::max(seconds, 0.0), kTimescale);
    // mpv may count the end of the sound a little past the last frame.
    const MediaTime& duration = item_->duration();
    return duration.isNumeric() && duration > MediaTime::zero() ? std::min(time, duration) : time;
}

int Player::observeEndOfItem(const std::shared_ptr<PlayerItem>& item, std::function<void()> handler) {
    // An item nobody holds any more can never play again: its observers go.
    std::erase_if(endObservers_, [](const auto& entry) { return entry.second.item.expired(); });
    const int handle = nextObserverHandle_++;
    endObservers_[handle] = {item, std::move(handler)};
    return handle;
}

void Player::removeEndOfItemObserver(int handle) {
    endObservers_.erase(handle);
}

void Player::setVolume(float volume) {
    volumePercent_ = std::clamp(volume, 0.0f, 1.0f) * 100.0;
    if (mpv_) mpv_set_property_async(mpv_, 0, "volume", MPV_FORMAT_DOUBLE, &*volumePercent_);
}

void Player::setMuted(bool muted) {
    muted_ = muted;
    if (!mpv_) return;
    int flag = muted;
    mpv_set_property_async(mpv_, 0, "mute", MPV_FORMAT_FLAG, &flag);
}

// Runs on the event thread: waiting for mpv (and reading what its events need) may block,
// the GUI thread never does.
void Player::waitForEvents() {
    while (!stopping_) {
        const mpv_event* event = mpv_wait_event(mpv_, -1);
        if (event->event_id == MPV_EVENT_SHUTDOWN) return;
        if (event->event_id == MPV_EVENT_NONE) continue;
        PlayerEvent copied = PlayerEvent::copy(mpv_, *event);
        if (copied.kind == PlayerEvent::Kind::Other) continue;
        QMetaObject::invokeMethod(
            this, [this, copied = std::move(copied)] { handleEvent(copied); }, Qt::QueuedConnection);
    }
}

bool Player::isCurrentEntryOurs() const {
    return item_ && expectedEntryId_ == currentEntryId_;
}

void Player::handleEvent(const PlayerEvent& event) {
    switch (event.kind) {
    case PlayerEvent::Kind::CommandReply:
        handleCommandReply(event);
        break;
    case PlayerEvent::Kind::StartFile:
        currentEntryId_ = event.entryId;
        break;
    case PlayerEvent::Kind::FileLoaded:
        handleFileLoaded(event.number);
        break;
    case PlayerEvent::Kind::EndFile:
        if (event.endedWithError && event.entryId == expectedEntryId_) handleLoadFailed(event.error);
        break;
    case PlayerEvent::Kind::PlaybackRestart: {
        std::vector<std::function<void()>> completions = std::move(takenSeeks_);
        takenSeeks_.clear();
        runHandlers(std::move(completions));
        break;
    }
    case PlayerEvent::Kind::PropertyChange:
        if (!isCurrentEntryOurs() || !loaded_) break;
        if (event.property == "time-pos" && event.number) emit currentTimeChanged(*event.number);
        if (event.property == "eof-reached") handleEndReached(event.flag.value_or(false));
        break;
    case PlayerEvent::Kind::Other:
        break;
    }
}

void Player::handleCommandReply(const PlayerEvent& event) {
    if (event.replyUserdata == latestLoadRequest_) {
        if (event.entryId >= 0) expectedEntryId_ = event.entryId;
        return;
    }
    auto seek = sentSeeks_.find(event.replyUserdata);
    if (seek == sentSeeks_.end()) return;
    std::function<void()> completion = std::move(seek->second);
    sentSeeks_.erase(seek);
    // A refused seek (a stream that cannot seek) brings no playback restart.
    if (event.error < 0)
        runHandlers({std::move(completion)});
    else if (completion)
        takenSeeks_.push_back(std::move(completion));
}

void Player::handleFileLoaded(std::optional<double> duration) {
    if (!isCurrentEntryOurs()) return;
    loaded_ = true;
    item_->markReady(duration ? MediaTime::fromSeconds(*duration, kTimescale) : MediaTime());
    if (seekAfterLoad_) {
        PendingSeek seek = std::move(*seekAfterLoad_);
        seekAfterLoad_.reset();
        startSeek(std::move(seek));
    }
    emit itemStatusChanged();
}

void Player::handleLoadFailed(int error) {
    const QString reason = QString::fromUtf8(mpv_error_string(error));
    Log::line(QStringLiteral("Player: cannot play %1: %2").arg(item_->url().path(), reason));
    failCurrentItem(reason);
}

void Player::failCurrentItem(const QString& reason) {
    item_->markFailed(reason);
    std::vector<std::function<void()>> unfinished;
    if (seekAfterLoad_) unfinished.push_back(std::move(seekAfterLoad_->completion));
    seekAfterLoad_.reset();
    QPointer<Player> alive(this);
    emit itemStatusChanged();
    if (alive) runHandlers(std::move(unfinished));
}

// The end action comes first, so a handler that seeks back and plays starts a loop.
void Player::handleEndReached(bool reached) {
    if (!reached || atEnd_) {
        atEnd_ = reached;
        return;
    }
    atEnd_ = true;
    if (actionAtItemEnd_ == ActionAtItemEnd::Pause) pause();
    std::vector<std::function<void()>> handlers;
    for (const auto& [handle, observer] : endObservers_)
        if (observer.item.lock() == item_) handlers.push_back(observer.handler);
    runHandlers(std::move(handlers));
}

void Player::runHandlers(std::vector<std::function<void()>> handlers) {
    QPointer<Player> alive(this);
    for (auto& handler : handlers) {
        if (handler) handler();
        if (!alive) return;
    }
}
