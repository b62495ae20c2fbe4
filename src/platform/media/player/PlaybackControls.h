#pragma once
// The player screen's own controls: a rounded translucent bar over the bottom
// of the picture with a play/pause button and a scrubber. The button shows what
// a press does ("Play" while paused, "Pause" while playing); dragging the
// scrubber seeks to the exact frame. While the movie plays the bar steps aside
// after a few idle seconds and comes back on any activity over the picture.
#include "platform/media/player/Player.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QSlider;
class QToolButton;

class PlaybackControls : public QWidget {
    Q_OBJECT
  public:
    explicit PlaybackControls(QWidget* parent = nullptr);

    void setPlayer(std::shared_ptr<Player> player);

    // Whether the screen wants its controls at all.
    void setShown(bool shown);
    // Brings the bar back after idle hiding (pointer moved or pressed over the picture).
    void reveal();
    void setIdleInterval(int milliseconds) { idleTimer_.setInterval(milliseconds); }

    QToolButton* playPauseButton() const { return playPauseButton_; }
    QSlider* scrubber() const { return scrubber_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void togglePlayback();
    void showRate();
    void showDuration();
    void showPosition(double seconds);
    void scrub(int milliseconds);
    void hideWhenIdle();
    void updateVisibility();

    std::shared_ptr<Player> player_;
    std::vector<QMetaObject::Connection> connections_;
    QToolButton* playPauseButton_;
    QSlider* scrubber_;
    QTimer idleTimer_;
    bool shown_ = true;
    bool idle_ = false;
};
