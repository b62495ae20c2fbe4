#pragma once
// A player's pictures on the GUI thread: takes the frames its RenderLoop draws
// and hands the newest to the views, skipping frames rather than queueing them
// when the GUI thread is busy. Also passes the views' size and gravity on to mpv.
// It exists from the player's start; until the player's mpv core runs, it keeps
// the size and gravity asked for and applies them once attached.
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
    VideoRenderer() = default;
    ~VideoRenderer() override;

    // Starts drawing through the player's running core.
    void attach(mpv_handle* mpv, std::shared_ptr<RenderLoop> loop);
    // The pixel size and gravity of the picture to draw; the current frame is redrawn to match.
    void setTarget(QSize pixelSize, VideoGravity gravity);
    // The last picture drawn (null before the first).
    QImage latestFrame() const { return shown_; }

  signals:
    void frameReady(const QImage& frame);

  private:
    void applyGravity();
    void publish(QImage frame);
    void takePublished();

    mpv_handle* mpv_ = nullptr;
    std::shared_ptr<RenderLoop> loop_;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
    QSize target_;
    QImage shown_;

    std::mutex mutex_;
    QImage published_;
    bool publishPosted_ = false;
};
