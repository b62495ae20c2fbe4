#include "platform/media/player/VideoRenderer.h"

#include "platform/foundation/Log.h"

#include <mpv/client.h>
#include <mpv/render.h>

VideoRenderer::VideoRenderer(mpv_handle* mpv) : mpv_(mpv) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    const int error = mpv_render_context_create(&context_, mpv_, params);
    if (error < 0) {
        Log::line(QStringLiteral("Player: no video renderer: %1").arg(mpv_error_string(error)));
        context_ = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(context_, &VideoRenderer::onUpdate, this);
    thread_ = std::thread([this] { renderLoop(); });
}

VideoRenderer::~VideoRenderer() {
    if (!context_) return;
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    mpv_render_context_free(context_);
}

void VideoRenderer::setTarget(QSize pixelSize, VideoGravity gravity) {
    if (pixelSize.isEmpty()) return;
    if (gravity != gravity_) {
        gravity_ = gravity;
        // mpv applies the gravity while it scales: panscan 1 zooms until the view is covered.
        const char* keepAspect = gravity == VideoGravity::Resize ? "no" : "yes";
        const char* panscan = gravity == VideoGravity::ResizeAspectFill ? "1.0" : "0.0";
        mpv_set_property_async(mpv_, 0, "keepaspect", MPV_FORMAT_STRING, &keepAspect);
        mpv_set_property_async(mpv_, 0, "panscan", MPV_FORMAT_STRING, &panscan);
    }
    {
        std::lock_guard lock(mutex_);
        targetSize_ = pixelSize;
        redrawPending_ = true;
    }
    wake_.notify_one();
}

// Called by mpv on one of its threads; may not call back into mpv.
void VideoRenderer::onUpdate(void* self) {
    auto* renderer = static_cast<VideoRenderer*>(self);
    {
        std::lock_guard lock(renderer->mutex_);
        renderer->updatePending_ = true;
    }
    renderer->wake_.notify_one();
}

void VideoRenderer::renderLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || updatePending_ || redrawPending_; });
        if (stopping_) return;
        const bool redraw = redrawPending_;
        const QSize size = targetSize_;
        updatePending_ = false;
        redrawPending_ = false;
        lock.unlock();
        const bool newFrame = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
        if (newFrame || redraw) publish(render(size));
        lock.lock();
    }
}

QImage VideoRenderer::render(QSize size) {
    QImage frame(size, QImage::Format_RGB32); // the byte order of mpv's "bgr0"
    int pixelSize[2] = {size.width(), size.height()};
    char format[] = "bgr0";
    size_t stride = frame.bytesPerLine();
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, pixelSize},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(context_, params);
    return frame;
}

// Keeps only the newest picture, so a busy GUI thread skips frames instead of queueing them.
void VideoRenderer::publish(QImage frame) {
    std::lock_guard lock(mutex_);
    published_ = std::move(frame);
    if (publishPosted_) return;
    publishPosted_ = true;
    QMetaObject::invokeMethod(this, &VideoRenderer::takePublished, Qt::QueuedConnection);
}

void VideoRenderer::takePublished() {
    {
        std::lock_guard lock(mutex_);
        shown_ = std::move(published_);
        published_ = QImage();
        publishPosted_ = false;
    }
    emit frameReady(shown_);
}
