#pragma once
// Draws mpv's video frames with its software renderer on a thread of its own.
// Not tied to any widget or the GUI thread, so a player can finish shutting it
// down in the background after the views that showed its frames are gone.
#include <QImage>
#include <QSize>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct mpv_handle;
struct mpv_render_context;

class RenderLoop {
  public:
    using Delivery = std::function<void(QImage)>;

    // Creates mpv's render context, which must exist before the player loads a movie.
    explicit RenderLoop(mpv_handle* mpv);
    ~RenderLoop() { stop(); }
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // The pixel size to draw at; the current frame is redrawn to match.
    void setTarget(QSize pixelSize);
    // Receives each finished frame on the render thread; empty drops them. Once this
    // returns, the previous delivery is not running and will not be called again.
    void setDelivery(Delivery delivery);
    // Ends the thread and frees the render context (this may wait for mpv's video output).
    void stop();

  private:
    static void onUpdate(void* self);
    void run();
    // The current picture at `size`; null when it could not be drawn.
    QImage render(QSize size);
    // Logs the first of a run of failed drawings; returns no picture.
    QImage failed(const QString& reason);

    mpv_render_context* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool updatePending_ = false;
    bool redrawPending_ = false;
    bool stopping_ = false;
    QSize targetSize_{64, 64};
    bool failing_ = false; // render thread only
    std::thread thread_;

    std::mutex deliveryMutex_;
    Delivery delivery_;
};
