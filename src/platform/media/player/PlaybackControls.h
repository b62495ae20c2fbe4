#pragma once
// The player screen's own controls: a rounded translucent bar over the bottom
// of the picture with a play/pause button and a scrubber. The button shows what
// a press does ("Play" while paused, "Pause" while playing); dragging the
// scrubber seeks to the exact frame.
#include "platform/media/player/Player.h"

#include <QWidget>
#include <memory>

class QSlider;
class QToolButton;

class PlaybackControls : public QWidget {
    Q_OBJECT
  public:
    explicit PlaybackControls(QWidget* parent = nullptr);

    void setPlayer(std::shared_ptr<Player> player);

    QToolButton* playPauseButton() const { return playPauseButton_; }
    QSlider* scrubber() const { return scrubber_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void togglePlayback();
    void showRate();
    void showDuration();
    void showPosition();
    void scrub(int milliseconds);

    std::shared_ptr<Player> player_;
    std::vector<QMetaObject::Connection> connections_;
    QToolButton* playPauseButton_;
    QSlider* scrubber_;
};
