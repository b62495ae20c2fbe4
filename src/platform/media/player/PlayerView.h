#pragma once
// Shows a player's picture (the player layer role): the newest frame the
// player's renderer drew, at this view's size in device pixels, placed by the
// video gravity. A player draws for one view at a time: the view that took it
// last sets the size and gravity.
#include "platform/media/player/Player.h"
#include "platform/media/player/VideoGravity.h"

#include <QImage>
#include <QWidget>
#include <memory>

class PlayerView : public QWidget {
    Q_OBJECT
  public:
    explicit PlayerView(QWidget* parent = nullptr);

    const std::shared_ptr<Player>& player() const { return player_; }
    void setPlayer(std::shared_ptr<Player> player);

    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);

    // The picture shown now (null before the first frame).
    const QImage& latestImage() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void requestFrames();

    std::shared_ptr<Player> player_;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
    QImage frame_;
    QMetaObject::Connection frameConnection_;
};
