#pragma once
// The player screen (the player view controller role): a black view that shows
// its player's picture and, unless switched off, its own playback controls over
// the bottom of the picture. Add `view()` to any widget; it fills the size it is given.
//
// The view belongs to whichever goes first: the widget it was added to, or this
// controller (which then removes and deletes it).
#include "platform/media/player/Player.h"
#include "platform/media/player/VideoGravity.h"
#include "platform/media/player/VideoRenderer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>

class PlaybackControls;
class PlayerView;
class QWidget;

class PlayerViewController : public QObject {
    Q_OBJECT
  public:
    explicit PlayerViewController(QObject* parent = nullptr);
    ~PlayerViewController() override;

    QWidget* view() const { return view_; }
    // Adds the view to `host`, filling it now and whenever the host is resized.
    void showIn(QWidget* host);

    const std::shared_ptr<Player>& player() const;
    void setPlayer(std::shared_ptr<Player> player);

    VideoGravity videoGravity() const;
    void setVideoGravity(VideoGravity gravity);

    bool showsPlaybackControls() const { return showsPlaybackControls_; }
    void setShowsPlaybackControls(bool shows);

    // Changes every picture of this and any later player before it is shown (see VideoRenderer).
    void setFrameFilter(VideoRenderer::FrameFilter filter);

    PlayerView* playerView() const { return playerView_; }
    PlaybackControls* playbackControls() const { return controls_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutSubviews();

    QPointer<QWidget> view_;
    PlayerView* playerView_;
    PlaybackControls* controls_;
    bool showsPlaybackControls_ = true;
    VideoRenderer::FrameFilter frameFilter_;
    QPointF lastPointerPosition_{-1, -1};
};
