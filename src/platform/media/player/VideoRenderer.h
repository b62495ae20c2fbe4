#pragma once
// Draws a player's video frames with mpv's software renderer on a thread of
// its own and hands each finished picture to the GUI thread, so decoding,
// scaling and colour conversion never hold up the interface.
#include "platform/media/player/VideoGravity.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <condition_variable>
#include <mutex>
#include <thread>

struct mpv_handle;
struct mpv_render_context;

class VideoRenderer : public QObject {
    Q_OBJECT
  public:
    // Must be created before the player loads a movie, or mpv plays it without picture.
    explicit VideoRenderer(mpv_handle* mpv);
    ~VideoRenderer() override;

    // The pixel size and gravity of the picture to draw; the current frame is redrawn to match.
    void setTarget(QSize pixelSize, VideoGravity gravity);
    // The last picture drawn (null before the first).
    QImage latestFrame() const { return shown_; }

  signals:
    void frameReady(const QImage& frame);

  private:
    static void onUpdate(void* self);
    void renderLoop();
    QImage render(QSize size);
    void publish(QImage frame);
    void takePublished();

    mpv_handle* mpv_;
    mpv_render_context* context_ = nullptr;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
    QImage shown_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool updatePending_ = false;
    bool redrawPending_ = false;
    bool stopping_ = false;
    QSize targetSize_{64, 64};
    QImage published_;
    bool publishPosted_ = false;
    std::thread thread_;
};
