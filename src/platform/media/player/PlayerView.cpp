/*
 * Keeps the newest frame of the player's renderer and paints it over the whole widget. A new
 * player, gravity or widget size is sent to the renderer as a target in device pixels; the redrawn
 * frame comes back through frameReady, which stores it and schedules a repaint.
 */
#include "platform/media/player/PlayerView.h"

#include "platform/media/player/VideoRenderer.h"

#include <QPainter>

PlayerView::PlayerView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent must cover the whole widget, with black
    // when there is no frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Video"));
}

void PlayerView::setPlayer(std::shared_ptr<Player> player) {
    // Otherwise the previous player's frames would keep replacing the new player's picture.
    disconnect(frameConnection_);
    player_ = std::move(player);
    frame_ = QImage();
    if (player_ && player_->videoRenderer()) {
        frameConnection_ =
            connect(player_->videoRenderer(), &VideoRenderer::frameReady, this, [this](const QImage& frame) {
                frame_ = frame;
                update();
            });
        frame_ = player_->videoRenderer()->latestFrame();
        requestFrames();
    }
    update();
}

void PlayerView::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    requestFrames();
}

void PlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    requestFrames();
}

void PlayerView::requestFrames() {
    if (!player_ || !player_->videoRenderer()) return;
    player_->videoRenderer()->setTarget(size() * devicePixelRatioF(), gravity_);
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Frames are drawn at this view's pixel size; one drawn before a resize is stretched until the next.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame_);
}
