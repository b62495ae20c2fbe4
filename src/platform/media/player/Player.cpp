#include "platform/media/player/Player.h"

#include "platform/foundation/Log.h"
#include "platform/media/player/AudioOutput.h"
#include "platform/media/player/VideoRenderer.h"

#include <QFileInfo>
#include <QPointer>
#include <clocale>
#include <mpv/client.h>

namespace {

// Positions and durations are reported on the common 90 kHz video clock, which holds
// the frame times of 24, 25, 30 and 60 fps movies exactly.
constexpr int32_t kTimescale = 90000;

void setOption(mpv_handle* mpv, const char* name, const char* value) {
    if (mpv_set_option_string(mpv, name, value) < 0)
        Log::line(QStringLiteral("Player: mpv ignores option %1=%2").arg(name, value));
}

} // namespace

Player::Player(std::shared_ptr<PlayerItem> item) {
    // mpv refuses to start under a locale whose numbers use a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) {
        Log::line(QStringLiteral("Player: libmpv could not start"));
        item_ = std::move(item);
        if (item_) item_->markFailed(QStringLiteral("libmpv could not start"));
        return;
    }
    setOption(mpv_, "vo", "libmpv");
    setOption(mpv_, "hwdec", "no");
    setOption(mpv_, "idle", "yes");
    setOption(mpv_, "pause", "yes");
    setOption(mpv_, "osd-level", "0");
    setOption(mpv_, "audio-display", "no");
    // Stay on the last frame at the end, without pausing: the end action decides that.
    setOption(mpv_, "keep-open", "yes");
    setOption(mpv_, "keep-open-pause", "no");
    audio_output::configure(mpv_);
    if (const int error = mpv_initialize(mpv_); error < 0) {
        Log::line(QStringLiteral("Player: libmpv could not start: %1").arg(mpv_error_string(error)));
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        item_ = std::move(item);
        if (item_) item_->markFailed(QStringLiteral("libmpv could not start"));
        return;
    }
    renderer_ = std::make_unique<VideoRenderer>(mpv_);
    mpv_observe_property(mpv_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(mpv_, &Player::onWakeup, this);
    if (item) replaceCurrentItem(std::move(item));
}

Player::~Player() {
    if (!mpv_) return;
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    renderer_.reset();
    mpv_terminate_destroy(mpv_);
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

    if (!mpv_) {
        if (item_) item_->markFailed(QStringLiteral("libmpv could not start"));
        return;
    }
    if (!item_) {
        const char* args[] = {"stop", nullptr};
        mpv_command_async(mpv_, 0, args);
        return;
    }
    // An absolute path can never be taken for a protocol or an option.
    const QByteArray path = QFileInfo(item_->url().path()).absoluteFilePath().toUtf8();
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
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
    if (!mpv_ || !item_ || !time.isNumeric()) {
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
    const int handle = nextObserverHandle_++;
    endObservers_[handle] = {item, std::move(handler)};
    return handle;
}

void Player::removeEndOfItemObserver(int handle) {
    endObservers_.erase(handle);
}

void Player::setVolume(float volume) {
    if (!mpv_) return;
    double percent = std::clamp(volume, 0.0f, 1.0f) * 100.0;
    mpv_set_property_async(mpv_, 0, "volume", MPV_FORMAT_DOUBLE, &percent);
}

void Player::setMuted(bool muted) {
    if (!mpv_) return;
    int flag = muted;
    mpv_set_property_async(mpv_, 0, "mute", MPV_FORMAT_FLAG, &flag);
}

// Called by mpv on one of its threads: only schedule the work on the GUI thread.
void Player::onWakeup(void* self) {
    auto* player = static_cast<Player*>(self);
    if (!player->drainScheduled_.exchange(true))
        QMetaObject::invokeMethod(player, &Player::drainEvents, Qt::QueuedConnection);
}

void Player::drainEvents() {
    drainScheduled_ = false;
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        if (!handleEvent(*event)) return;
    }
}

bool Player::isCurrentEntryOurs() const {
    return item_ && expectedEntryId_ == currentEntryId_;
}

bool Player::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        handleCommandReply(event);
        return true;
    case MPV_EVENT_START_FILE:
        currentEntryId_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        return true;
    case MPV_EVENT_FILE_LOADED:
        return handleFileLoaded();
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason != MPV_END_FILE_REASON_ERROR || end->playlist_entry_id != expectedEntryId_)
            return true;
        return handleLoadFailed(end->error);
    }
    case MPV_EVENT_PLAYBACK_RESTART: {
        std::vector<std::function<void()>> completions = std::move(takenSeeks_);
        takenSeeks_.clear();
        return runHandlers(std::move(completions));
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (!isCurrentEntryOurs() || !loaded_) return true;
        const std::string_view name = property->name;
        if (name == "time-pos" && property->format == MPV_FORMAT_DOUBLE)
            emit currentTimeChanged(*static_cast<double*>(property->data));
        if (name == "eof-reached")
            return handleEndReached(property->format == MPV_FORMAT_FLAG &&
                                    *static_cast<int*>(property->data));
        return true;
    }
    default:
        return true;
    }
}

void Player::handleCommandReply(const mpv_event& event) {
    if (event.reply_userdata == latestLoadRequest_) {
        const auto* reply = static_cast<const mpv_event_command*>(event.data);
        if (event.error < 0 || reply->result.format != MPV_FORMAT_NODE_MAP) return;
        const mpv_node_list* fields = reply->result.u.list;
        for (int i = 0; i < fields->num; ++i)
            if (std::string_view(fields->keys[i]) == "playlist_entry_id")
                expectedEntryId_ = fields->values[i].u.int64;
        return;
    }
    auto seek = sentSeeks_.find(event.reply_userdata);
    if (seek == sentSeeks_.end()) return;
    if (seek->second) takenSeeks_.push_back(std::move(seek->second));
    sentSeeks_.erase(seek);
}

bool Player::handleFileLoaded() {
    if (!isCurrentEntryOurs()) return true;
    loaded_ = true;
    double seconds = 0;
    mpv_get_property(mpv_, "duration", MPV_FORMAT_DOUBLE, &seconds);
    item_->markReady(MediaTime::fromSeconds(seconds, kTimescale));
    if (seekAfterLoad_) {
        PendingSeek seek = std::move(*seekAfterLoad_);
        seekAfterLoad_.reset();
        startSeek(std::move(seek));
    }
    QPointer<Player> alive(this);
    emit itemStatusChanged();
    return alive;
}

bool Player::handleLoadFailed(int error) {
    const QString reason = QString::fromUtf8(mpv_error_string(error));
    Log::line(QStringLiteral("Player: cannot play %1: %2").arg(item_->url().path(), reason));
    item_->markFailed(reason);
    std::vector<std::function<void()>> unfinished;
    if (seekAfterLoad_) unfinished.push_back(std::move(seekAfterLoad_->completion));
    seekAfterLoad_.reset();
    QPointer<Player> alive(this);
    emit itemStatusChanged();
    return alive && runHandlers(std::move(unfinished));
}

// The end action comes first, so a handler that seeks back and plays starts a loop.
bool Player::handleEndReached(bool reached) {
    if (!reached || atEnd_) {
        atEnd_ = reached;
        return true;
    }
    atEnd_ = true;
    if (actionAtItemEnd_ == ActionAtItemEnd::Pause) pause();
    std::vector<std::function<void()>> handlers;
    for (const auto& [handle, observer] : endObservers_)
        if (observer.item.lock() == item_) handlers.push_back(observer.handler);
    return runHandlers(std::move(handlers));
}

bool Player::runHandlers(std::vector<std::function<void()>> handlers) {
    QPointer<Player> alive(this);
    for (auto& handler : handlers) {
        if (handler) handler();
        if (!alive) return false;
    }
    return true;
}
