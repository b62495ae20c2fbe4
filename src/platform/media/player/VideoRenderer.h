#pragma once
// A player's pictures on the GUI thread: takes the frames its RenderLoop draws
// and hands the newest to the views, skipping frames rather than queueing them
// when the GUI thread is busy. Also passes the views' size and gravity on to mpv.
#include "platform/media/player/RenderLoop.h"
#include "platform/media/player/VideoGravity.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>
#include <mutex>

class VideoRenderer : public QObject {
    Q_OBJECT
  public:
    VideoRenderer(mpv_handle* mpv, std::shared_ptr<RenderLoop> loop);
    ~VideoRenderer() override;

    // The pixel size and gravity of the picture to draw; the current frame is redrawn to match.
    void setTarget(QSize pixelSize, VideoGravity gravity);
    // The last picture drawn (null before the first).
    QImage latestFrame() const { return shown_; }

  signals:
    void frameReady(const QImage& frame);

  private:
    void publish(QImage frame);
    void takePublished();

    mpv_handle* mpv_;
    std::shared_ptr<RenderLoop> loop_;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
    QImage shown_;

    std::mutex mutex_;
    QImage published_;
    bool publishPosted_ = false;
};
