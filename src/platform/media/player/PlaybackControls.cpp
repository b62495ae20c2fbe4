/*
 * Ties one player at a time to a button and a slider. Presses and drags call the player's play,
 * pause and seek, and the player's signals come back to set the icon, the slider range and the
 * handle, so a press does not touch the icon itself. Visibility follows from two flags, the
 * screen's wish and the idle state, which are combined again after each change to either. The
 * slider counts in milliseconds.
 */
#include "platform/media/player/PlaybackControls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kIconSize = 18;
constexpr int kIdleMilliseconds = 3000;

// A white triangle (play) or two white bars (pause), drawn at the screen's pixel density.
QIcon playbackIcon(bool playing, qreal pixelRatio) {
    QPixmap pixmap(QSize(kIconSize, kIconSize) * pixelRatio);
    // With the ratio set before painting starts, the coordinates below stay within an 18-unit
    // square: at ratio 2 the pixmap is 36 pixels wide and the triangle's tip at x = 16 lands on
    // pixel 32.
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (playing) {
        painter.drawRoundedRect(QRectF(3, 2, 4.5, 14), 1.2, 1.2);
        painter.drawRoundedRect(QRectF(10.5, 2, 4.5, 14), 1.2, 1.2);
    } else {
        QPainterPath triangle;
        triangle.moveTo(4, 2);
        triangle.lineTo(16, 9);
        triangle.lineTo(4, 16);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    return QIcon(pixmap);
}

// Converts to slider units: 135000 ticks at 90 kHz become 1500. A time that is not numeric gives
// 0, which leaves the slider with an empty range.
int milliseconds(const MediaTime& time) {
    return time.isNumeric() ? int(time.convertScale(1000).value()) : 0;
}

} // namespace

PlaybackControls::PlaybackControls(QWidget* parent)
    : QWidget(parent), playPauseButton_(new QToolButton(this)), scrubber_(new QSlider(Qt::Horizontal, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    playPauseButton_->setAutoRaise(true);
    playPauseButton_->setIconSize(QSize(kIconSize, kIconSize));
    playPauseButton_->setFocusPolicy(Qt::NoFocus);
    playPauseButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(playPauseButton_, &QToolButton::clicked, this, &PlaybackControls::togglePlayback);

    scrubber_->setAccessibleName(QStringLiteral("Playback position"));
    scrubber_->setFocusPolicy(Qt::NoFocus);
    scrubber_->setRange(0, 0);
    scrubber_->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(255,255,255,90); }"
        "QSlider::sub-page:horizontal { border-radius: 2px; background: white; }"
        "QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0; border-radius: 7px;"
        " background: white; }"));
    // sliderMoved comes from dragging, not from setValue, so positions shown during playback do
    // not return as seeks.
    connect(scrubber_, &QSlider::sliderMoved, this, &PlaybackControls::scrub);
    // The bar does not hide while the handle is down and the timer fires once, so the release has
    // to start a new countdown.
    connect(scrubber_, &QSlider::sliderReleased, this, &PlaybackControls::reveal);

    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleMilliseconds);
    connect(&idleTimer_, &QTimer::timeout, this, &PlaybackControls::hideWhenIdle);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 14, 4);
    layout->setSpacing(8);
    layout->addWidget(playPauseButton_);
    layout->addWidget(scrubber_, 1);
    showRate();
}

void PlaybackControls::setPlayer(std::shared_ptr<Player> player) {
    // The old player may live on in other hands; still connected, it would go on moving this bar.
    for (const auto& connection : connections_)
        disconnect(connection);
    connections_.clear();
    player_ = std::move(player);
    if (player_) {
        connections_.push_back(connect(player_.get(), &Player::rateChanged, this, [this] {
            showRate();
            reveal();
        }));
        connections_.push_back(
            connect(player_.get(), &Player::itemStatusChanged, this, &PlaybackControls::showDuration));
        connections_.push_back(
            connect(player_.get(), &Player::currentTimeChanged, this, &PlaybackControls::showPosition));
    }
    // Signals tell only of later changes, so the state of a player already running is read here.
    // The range goes before the position because the slider clamps its value: 5000 set on a range
    // of 0 to 0 would become 0.
    showRate();
    showDuration();
    showPosition(player_ ? player_->currentTime().seconds() : 0);
    reveal();
}

void PlaybackControls::togglePlayback() {
    if (!player_) return;
    if (player_->rate() > 0)
        player_->pause();
    else
        player_->play();
}

void PlaybackControls::showRate() {
    const bool playing = player_ && player_->rate() > 0;
    playPauseButton_->setIcon(playbackIcon(playing, devicePixelRatioF()));
    playPauseButton_->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void PlaybackControls::setShown(bool shown) {
    shown_ = shown;
    updateVisibility();
}

void PlaybackControls::reveal() {
    idle_ = false;
    // Starting a running timer restarts it, so each activity grants the full interval; while
    // paused there is no countdown and the bar stays.
    if (player_ && player_->rate() > 0)
        idleTimer_.start();
    else
        idleTimer_.stop();
    updateVisibility();
}

void PlaybackControls::hideWhenIdle() {
    idle_ = player_ && player_->rate() > 0 && !scrubber_->isSliderDown();
    updateVisibility();
}

void PlaybackControls::updateVisibility() {
    setVisible(shown_ && !idle_);
}

void PlaybackControls::showDuration() {
    // The conditional yields a temporary shared_ptr, which this reference keeps alive, and the
    // item with it, to the end of the method.
    const auto& item = player_ ? player_->currentItem() : nullptr;
    scrubber_->setRange(0, item ? milliseconds(item->duration()) : 0);
}

void PlaybackControls::showPosition(double seconds) {
    // While the user holds the handle, playback must not pull it away.
    if (!scrubber_->isSliderDown()) scrubber_->setValue(int(seconds * 1000));
}

void PlaybackControls::scrub(int position) {
    reveal();
    // This overload seeks with zero tolerances, thus to the exact frame; position 1500 means 1.5
    // s.
    if (player_) player_->seekToTime(MediaTime(position, 1000));
}

void PlaybackControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30, 170));
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes the ends semicircles: a widget 30 high gives a bar of 29
    // and a radius of 14.5.
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
}
