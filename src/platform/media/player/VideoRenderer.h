#pragma once
// A player's pictures on the GUI thread: takes the frames its RenderLoop draws
// and hands the newest to the views, skipping frames rather than queueing them
// when the GUI thread is busy. Also passes the views' size and gravity on to mpv.
// It exists from the player's start; until the player's mpv core runs, it keeps
// the size and gravity asked for and applies them once attached.
//
// A frame filter (a colour look, say) changes every picture before it is shown:
// on the render thread as frames are drawn, and at once on the picture showing,
// so a paused player shows the change too.
#include "platform/media/player/RenderLoop.h"
#include "platform/media/player/VideoGravity.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <functional>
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

    // Changes a drawn picture in place; called on the render thread and on the GUI thread.
    using FrameFilter = std::function<void(QImage&)>;
    // Filters every picture from now on, the one showing included; an empty filter shows them as drawn.
    void setFrameFilter(FrameFilter filter);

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
    QImage shownAsDrawn_; // shown_ before the filter

    std::mutex mutex_;
    std::shared_ptr<const FrameFilter> filter_;
    int filterGeneration_ = 0; // counts filter changes, so a frame filtered before one is not shown after it
    QImage published_;
    QImage publishedAsDrawn_;
    int publishedGeneration_ = 0;
    bool publishPosted_ = false;
};
