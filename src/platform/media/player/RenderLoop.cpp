/*
 * Runs one thread that sleeps until mpv reports an update or a new target size arrives, then draws
 * into a fresh image and hands it to the delivery. mutex_ guards the flags and size shared with
 * the threads that wake it and is released while drawing, so those threads are not held up by a
 * slow picture. deliveryMutex_ is separate and is held throughout a delivery call.
 */
#include "platform/media/player/RenderLoop.h"

#include "platform/foundation/Log.h"

#include <mpv/client.h>
#include <mpv/render.h>

RenderLoop::RenderLoop(mpv_handle* mpv) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (const int error = mpv_render_context_create(&context_, mpv, params); error < 0) {
        Log::line(QStringLiteral("Player: no video renderer: %1").arg(mpv_error_string(error)));
        // A null context stands for a loop that never started: no thread runs, and stop() returns
        // at once.
        context_ = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(context_, &RenderLoop::onUpdate, this);
    thread_ = std::thread([this] { run(); });
}

void RenderLoop::stop() {
    // Makes a repeated stop harmless, as when the destructor follows an explicit call.
    if (!context_) return;
    // The callback goes first, so mpv cannot signal this object during the teardown; the thread is
    // joined before the context is freed because it may still be drawing with it.
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    mpv_render_context_free(context_);
    context_ = nullptr;
}

void RenderLoop::setTarget(QSize pixelSize) {
    {
        std::lock_guard lock(mutex_);
        targetSize_ = pixelSize;
        redrawPending_ = true;
    }
    wake_.notify_one();
}

void RenderLoop::setDelivery(Delivery delivery) {
    std::lock_guard lock(deliveryMutex_);
    delivery_ = std::move(delivery);
}

// Called by mpv on one of its threads; may not call back into mpv.
void RenderLoop::onUpdate(void* self) {
    auto* loop = static_cast<RenderLoop*>(self);
    {
        std::lock_guard lock(loop->mutex_);
        loop->updatePending_ = true;
    }
    loop->wake_.notify_one();
}

void RenderLoop::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || updatePending_ || redrawPending_; });
        if (stopping_) return;
        const bool redraw = redrawPending_;
        const QSize size = targetSize_;
        // Cleared before unlocking, so an update or resize that arrives during the drawing sets
        // its flag again and causes another turn. Several requests made before a wake are served
        // by one drawing.
        updatePending_ = false;
        redrawPending_ = false;
        lock.unlock();
        // Asked on each turn, even for a plain redraw: the callback only says that something
        // changed, and this result tells whether there is a new frame to draw.
        const bool newFrame = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
        if (newFrame || redraw) {
            QImage frame = render(size);
            // Held until the delivery returns, which is what lets setDelivery promise that the
            // previous one is no longer running.
            std::lock_guard deliveryLock(deliveryMutex_);
            if (delivery_ && !frame.isNull()) delivery_(std::move(frame));
        }
        lock.lock();
    }
}

QImage RenderLoop::render(QSize size) {
    QImage frame(size, QImage::Format_RGB32); // the byte order of mpv's "bgr0"
    if (frame.isNull())
        return failed(QStringLiteral("no memory for %1 × %2 pixels").arg(size.width()).arg(size.height()));
    int pixelSize[2] = {size.width(), size.height()};
    char format[] = "bgr0";
    size_t stride = frame.bytesPerLine();
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, pixelSize},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // A picture mpv could not draw holds whatever the memory held: the views keep the last good one.
    if (const int error = mpv_render_context_render(context_, params); error < 0)
        return failed(QString::fromUtf8(mpv_error_string(error)));
    // mpv leaves the fourth byte of "bgr0" undefined (zero); the picture is opaque. A window
    // whose surface keeps alpha would otherwise show the video as transparent.
    for (int y = 0; y < frame.height(); ++y) {
        // Sets the top byte of each pixel and keeps the colours: 0x00102030 becomes 0xff102030.
        auto* row = reinterpret_cast<uint32_t*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            row[x] |= 0xff000000u;
    }
    // A good picture ends the run of failures, so the next failure is logged again.
    failing_ = false;
    return frame;
}

QImage RenderLoop::failed(const QString& reason) {
    if (!failing_) Log::line(QStringLiteral("Player: cannot draw the picture: ") + reason);
    failing_ = true;
    return {};
}
