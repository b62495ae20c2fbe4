/*
 * Moves frames from the render thread to the GUI thread through a single slot guarded by mutex_.
 * publish filters a frame and overwrites the slot; takePublished empties it on the GUI thread and
 * emits the frame. Frames are kept both filtered and as drawn, so a changed filter is applied to
 * the original picture and not on top of the old filter's result.
 */
#include "platform/media/player/VideoRenderer.h"

#include <mpv/client.h>

VideoRenderer::~VideoRenderer() {
    // The loop is shared and may outlive this object. Clearing the delivery waits for a running
    // publish, after which the captured pointer is no longer used.
    if (loop_) loop_->setDelivery({});
}

void VideoRenderer::attach(mpv_handle* mpv, std::shared_ptr<RenderLoop> loop) {
    mpv_ = mpv;
    loop_ = std::move(loop);
    loop_->setDelivery([this](QImage frame) { publish(std::move(frame)); });
    // mpv starts with the default gravity.
    if (gravity_ != VideoGravity::ResizeAspect) applyGravity();
    if (!target_.isEmpty()) loop_->setTarget(target_);
}

void VideoRenderer::setTarget(QSize pixelSize, VideoGravity gravity) {
    if (pixelSize.isEmpty()) return;
    if (gravity != gravity_) {
        gravity_ = gravity;
        if (mpv_) applyGravity();
    }
    target_ = pixelSize;
    if (loop_) loop_->setTarget(pixelSize);
}

void VideoRenderer::applyGravity() {
    // mpv applies the gravity while it scales: panscan 1 zooms until the view is covered.
    const char* keepAspect = gravity_ == VideoGravity::Resize ? "no" : "yes";
    const char* panscan = gravity_ == VideoGravity::ResizeAspectFill ? "1.0" : "0.0";
    mpv_set_property_async(mpv_, 0, "keepaspect", MPV_FORMAT_STRING, &keepAspect);
    mpv_set_property_async(mpv_, 0, "panscan", MPV_FORMAT_STRING, &panscan);
}

void VideoRenderer::setFrameFilter(FrameFilter filter) {
    // Shared so that either thread can take a reference under the lock and run the filter after
    // releasing it, even if the filter is replaced meanwhile. An empty filter becomes null.
    auto shared = filter ? std::make_shared<const FrameFilter>(std::move(filter)) : nullptr;
    {
        std::lock_guard lock(mutex_);
        filter_ = shared;
        ++filterGeneration_;
    }
    if (shownAsDrawn_.isNull()) return;
    QImage frame = shownAsDrawn_;
    if (shared) (*shared)(frame);
    shown_ = std::move(frame);
    emit frameReady(shown_);
}

// Runs on the render thread.
void VideoRenderer::publish(QImage frame) {
    std::shared_ptr<const FrameFilter> filter;
    int generation = 0;
    {
        std::lock_guard lock(mutex_);
        filter = filter_;
        generation = filterGeneration_;
    }
    // The two images share pixels until one is written to, so a filter that changes this one
    // leaves the drawn frame as it was.
    QImage filtered = frame;
    if (filter) (*filter)(filtered);
    std::lock_guard lock(mutex_);
    published_ = std::move(filtered);
    publishedAsDrawn_ = std::move(frame);
    publishedGeneration_ = generation;
    // At most one call is queued. If three frames arrive while the GUI thread is busy, the first
    // posts the call and the call finds the third.
    if (publishPosted_) return;
    publishPosted_ = true;
    QMetaObject::invokeMethod(this, &VideoRenderer::takePublished, Qt::QueuedConnection);
}

void VideoRenderer::takePublished() {
    std::shared_ptr<const FrameFilter> filter;
    bool filteredBeforeAChange = false;
    {
        std::lock_guard lock(mutex_);
        shownAsDrawn_ = std::move(publishedAsDrawn_);
        shown_ = std::move(published_);
        published_ = publishedAsDrawn_ = QImage();
        publishPosted_ = false;
        // A frame filtered at generation 4 and taken after a change to 5 is out of date, though
        // the change itself could not reach it in the slot.
        filteredBeforeAChange = publishedGeneration_ != filterGeneration_;
        filter = filter_;
    }
    // Drawn before the filter changed: filtered again, as the filter is now.
    if (filteredBeforeAChange) {
        shown_ = shownAsDrawn_;
        if (filter) (*filter)(shown_);
    }
    emit frameReady(shown_);
}
