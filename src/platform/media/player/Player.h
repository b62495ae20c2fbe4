#pragma once
// Plays one movie at a time through libmpv. Decoding, audio and timing run in
// mpv's threads, pictures are drawn by the player's VideoRenderer, and mpv's
// events are awaited on a thread of the player's own; this object lives on the
// GUI thread, and every notification it gives arrives there.
//
// Starting mpv takes up to a few hundred milliseconds, so a new player starts
// its core on a thread of its own and is usable at once: what is asked of it
// meanwhile (item, play or pause, seeks, volume, picture size) is applied when
// the core runs. When mpv cannot start, the current item fails.
//
// A new player is paused (rate 0). When the current item reaches its end the
// player applies `actionAtItemEnd` and then notifies the observers of that item.
// The last picture stays on screen at the end.

// moc cannot parse <compare>, which MediaTime uses; it needs neither header.
#ifndef Q_MOC_RUN
#include "platform/foundation/MediaTime.h"
#include "platform/media/player/PlayerItem.h"
#endif

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

struct mpv_handle;
struct PlayerEvent;
class RenderLoop;
class VideoRenderer;

class Player : public QObject {
    Q_OBJECT
  public:
    enum class ActionAtItemEnd { Pause, None };

    explicit Player(std::shared_ptr<PlayerItem> item = nullptr);
    static std::shared_ptr<Player> create(const Url& url) {
        return std::make_shared<Player>(PlayerItem::create(url));
    }
    ~Player() override;

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    // Loads the item's file afresh (a file renamed over the old path plays its new content);
    // no item stops playback. The rate is kept.
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

    void play();
    void pause();
    // 1 while playing, 0 while paused.
    float rate() const { return rate_; }

    // Frame-exact unless both tolerances are infinite, which lets mpv stop at a nearby keyframe.
    // `completion` runs once the new picture shows (or at once when the seek cannot happen).
    void seekToTime(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                    std::function<void()> completion = {});
    void seekToTime(const MediaTime& time, std::function<void()> completion = {});
    // The playback position (zero with no item loaded; the duration at most). Asks mpv, which
    // may take a moment while it decodes; displays should follow currentTimeChanged instead.
    MediaTime currentTime() const;

    ActionAtItemEnd actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(ActionAtItemEnd action) { actionAtItemEnd_ = action; }

    // Calls `handler` on the GUI thread each time `item` plays to its end while it is the
    // current item. Returns a handle for removeEndOfItemObserver.
    int observeEndOfItem(const std::shared_ptr<PlayerItem>& item, std::function<void()> handler);
    void removeEndOfItemObserver(int handle);

    // 0…1.
    void setVolume(float volume);
    void setMuted(bool muted);

    VideoRenderer* videoRenderer() const { return renderer_.get(); }

  signals:
    void rateChanged(float rate);
    // The position moved (during playback about once per frame, and after seeks); for
    // displays such as a scrubber, which need no exact time.
    void currentTimeChanged(double seconds);
    // The current item became ready or failed.
    void itemStatusChanged();

  private:
    struct Core;
    struct Startup;
    struct EndObserver {
        std::weak_ptr<PlayerItem> item;
        std::function<void()> handler;
    };
    struct PendingSeek {
        MediaTime time;
        bool exact = true;
        std::function<void()> completion;
    };

    void startCore();
    // Takes over the core started for this player, or fails the item when there is none.
    void adoptCore();
    // Sends the current item (or a stop) to mpv.
    void loadCurrentItem();
    void waitForEvents();
    void setPaused(bool paused);
    void setRate(float rate);
    void startSeek(PendingSeek seek);
    void finishSeeksLater(std::vector<std::function<void()>> completions);
    bool isCurrentEntryOurs() const;
    void handleEvent(const PlayerEvent& event);
    void handleCommandReply(const PlayerEvent& event);
    void handleFileLoaded(std::optional<double> duration);
    void handleLoadFailed(int error);
    void failCurrentItem(const QString& reason);
    void handleEndReached(bool reached);
    // Stops early when a handler destroyed the player.
    void runHandlers(std::vector<std::function<void()>> handlers);

    mpv_handle* mpv_ = nullptr;
    std::shared_ptr<RenderLoop> renderLoop_;
    std::shared_ptr<Startup> startup_;
    bool starting_ = true;
    std::optional<double> volumePercent_;
    std::optional<bool> muted_;
    std::unique_ptr<VideoRenderer> renderer_;
    std::shared_ptr<PlayerItem> item_;
    float rate_ = 0;
    ActionAtItemEnd actionAtItemEnd_ = ActionAtItemEnd::Pause;
    // mpv numbers its playlist entries; only events of the entry of the latest load count.
    uint64_t nextRequestId_ = 1;
    uint64_t latestLoadRequest_ = 0;
    int64_t expectedEntryId_ = -1;
    int64_t currentEntryId_ = -2;
    bool loaded_ = false;
    bool atEnd_ = false;
    std::optional<PendingSeek> seekAfterLoad_;
    // Seeks sent to mpv, by request, until mpv has taken them in …
    std::map<uint64_t, std::function<void()>> sentSeeks_;
    // … after which the next playback restart completes them.
    std::vector<std::function<void()>> takenSeeks_;
    std::map<int, EndObserver> endObservers_;
    int nextObserverHandle_ = 1;
    std::atomic<bool> stopping_ = false;
    std::thread eventThread_;
};
