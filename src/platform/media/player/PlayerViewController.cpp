/*
 * Stacks a picture view and playback controls in one black container and passes player, gravity
 * and filter changes on to them. An event filter on the container and the picture drives the rest:
 * a resized container lays both out again, and pointer activity over the picture reveals the
 * controls. The frame filter is also kept here, so that it carries over to players set later.
 */
#include "platform/media/player/PlayerViewController.h"

#include "platform/media/player/PlaybackControls.h"
#include "platform/media/player/PlayerView.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kControlsHeight = 36;
constexpr int kControlsMargin = 10;
constexpr int kControlsMaxWidth = 480;
} // namespace

PlayerViewController::PlayerViewController(QObject* parent) : QObject(parent), view_(new QWidget) {
    view_->setAccessibleName(QStringLiteral("Video player"));
    view_->setAutoFillBackground(true);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view_->setPalette(palette);
    playerView_ = new PlayerView(view_);
    controls_ = new PlaybackControls(view_);
    // Pointer activity over the picture brings hidden controls back.
    playerView_->setMouseTracking(true);
    playerView_->installEventFilter(this);
    view_->installEventFilter(this);
    layoutSubviews();
}

PlayerViewController::~PlayerViewController() {
    // The QPointer is null if a parent widget has already deleted the view, and then this does
    // nothing.
    delete view_.data();
}

void PlayerViewController::showIn(QWidget* host) {
    view_->setGeometry(host->rect());
    // A host that already has a layout keeps it, and the view joins the widgets in it; only a
    // layout made here gets its margins removed.
    if (!host->layout()) {
        auto* fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(view_);
}

const std::shared_ptr<Player>& PlayerViewController::player() const {
    return playerView_->player();
}

void PlayerViewController::setPlayer(std::shared_ptr<Player> player) {
    // The filter goes in before the view connects, so the latest frame the view picks up has
    // already been through it.
    if (player && player->videoRenderer()) player->videoRenderer()->setFrameFilter(frameFilter_);
    playerView_->setPlayer(player);
    controls_->setPlayer(std::move(player));
}

void PlayerViewController::setFrameFilter(VideoRenderer::FrameFilter filter) {
    frameFilter_ = std::move(filter);
    if (const std::shared_ptr<Player>& shown = player(); shown && shown->videoRenderer())
        shown->videoRenderer()->setFrameFilter(frameFilter_);
}

VideoGravity PlayerViewController::videoGravity() const {
    return playerView_->videoGravity();
}

void PlayerViewController::setVideoGravity(VideoGravity gravity) {
    playerView_->setVideoGravity(gravity);
}

void PlayerViewController::setShowsPlaybackControls(bool shows) {
    showsPlaybackControls_ = shows;
    controls_->setShown(shows);
}

bool PlayerViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Resize) layoutSubviews();
    if (watched == playerView_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        // Qt repeats the last pointer position when widgets under it show or hide; only real moves count.
        const QPointF position = static_cast<QMouseEvent*>(event)->position();
        // A press counts even where the pointer has not moved, so a click in place also reveals
        // the controls.
        if (event->type() == QEvent::MouseButtonPress || position != lastPointerPosition_)
            controls_->reveal();
        lastPointerPosition_ = position;
    }
    return QObject::eventFilter(watched, event);
}

void PlayerViewController::layoutSubviews() {
    const QRect bounds = view_->rect();
    playerView_->setGeometry(bounds);
    // A view 400 wide gives controls 380 wide at x = 10; one 800 wide reaches the limit of 480,
    // centred at x = 160.
    const int width = std::min(bounds.width() - 2 * kControlsMargin, kControlsMaxWidth);
    controls_->setGeometry((bounds.width() - width) / 2, bounds.height() - kControlsMargin - kControlsHeight,
                           width, kControlsHeight);
    // The picture covers the whole container, so the controls must be above it in the stack to be
    // seen and clicked.
    controls_->raise();
}
