/*
 * Maps two values to thumb positions along the control and turns drags and arrow keys back into
 * values. The layers let mouse events through, so the control does the hit testing and tracking
 * itself: a press must hit a thumb before moves count, and the release ends the drag. Drags and
 * key steps both go through moveValue, then updateLayerFrames, then valueChanged. The setters
 * store and redraw without sending the signal, so an owner can call them from its valueChanged
 * handler without a loop.
 */
#include "RangeSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// The thumbs reach above and below a thin control.
constexpr double thumbTop = -5;
constexpr double thumbHeight = 50;
// An arrow key moves a thumb by this share of the range.
constexpr double keyStep = 0.01;

// A thumb's rectangle in the control's coordinates, used both to place the layer and to test hits.
// With a width of 313 and a range of 0 to 100, the value 25 has its centre at 81.5, so the thumb
// spans x 75 to 88.
QRectF thumbFrame(const RangeSlider& slider, double value) {
    return {slider.positionForValue(value) - RangeSlider::thumbWidth / 2, thumbTop, RangeSlider::thumbWidth,
            thumbHeight};
}
} // namespace

void RangeSliderTrackLayer::paintEvent(QPaintEvent*) {
    if (!rangeSlider) return;
    const RangeSlider& slider = *rangeSlider;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Half the height at a curvaceousness of 1 gives round ends; 0 gives square corners.
    const double radius = bounds.height() * slider.curvaceousness() / 2;
    QPainterPath track;
    track.addRoundedRect(bounds, radius, radius);
    painter.fillPath(track, slider.trackTintColor());
    // The layer starts at the control's left edge, so the control's positions apply.
    const double lower = slider.positionForValue(slider.lowerValue());
    const double upper = slider.positionForValue(slider.upperValue());
    painter.fillRect(QRectF(lower, 0, upper - lower, bounds.height()), slider.trackHighlightTintColor());
}

RangeSliderThumbLayer::RangeSliderThumbLayer(QWidget* parent) : QWidget(parent) {
    // The control follows the drag; the thumb only draws and takes key focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A click cannot give the thumb the focus, since mouse events pass through it; the Tab key
    // does.
    setFocusPolicy(Qt::TabFocus);
}

void RangeSliderThumbLayer::paintEvent(QPaintEvent*) {
    if (!rangeSlider) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the border and the focus ring, whose strokes lie half outside the
    // path.
    const QRectF thumb = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double radius = thumb.height() * rangeSlider->curvaceousness() / 2;
    QPainterPath path;
    path.addRoundedRect(thumb, radius, radius);
    painter.fillPath(path, rangeSlider->thumbTintColor());
    painter.strokePath(path, QPen(strokeColor, lineWidth));
    if (highlighted) painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.1));
    if (hasFocus()) painter.strokePath(path, QPen(palette().highlight().color(), 2));
}

void RangeSliderThumbLayer::keyPressEvent(QKeyEvent* event) {
    const bool left = event->key() == Qt::Key_Left || event->key() == Qt::Key_Down;
    const bool right = event->key() == Qt::Key_Right || event->key() == Qt::Key_Up;
    // Other keys go to the base class, so they can travel on to the parent.
    if (!rangeSlider || !(left || right)) return QWidget::keyPressEvent(event);
    // For a range of 0 to 100 one key press moves the value by 1.
    const double delta = (rangeSlider->maximumValue() - rangeSlider->minimumValue()) * keyStep;
    rangeSlider->step(this == rangeSlider->lowerThumbLayer(), left ? -delta : delta);
}

RangeSlider::RangeSlider(QWidget* parent)
    : QWidget(parent), trackLayer_(new RangeSliderTrackLayer(this)),
      lowerThumbLayer_(new RangeSliderThumbLayer(this)), upperThumbLayer_(new RangeSliderThumbLayer(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName("Range");
    trackLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lowerThumbLayer_->setAccessibleName("Start");
    upperThumbLayer_->setAccessibleName("End");
    // Track first, then the thumbs: the upper thumb lies on top.
    for (QWidget* layer : {static_cast<QWidget*>(trackLayer_), static_cast<QWidget*>(lowerThumbLayer_),
                           static_cast<QWidget*>(upperThumbLayer_)})
        layer->raise();
    // The layers read values and colours from the control when they paint and draw nothing without
    // this pointer.
    trackLayer_->rangeSlider = this;
    lowerThumbLayer_->rangeSlider = this;
    upperThumbLayer_->rangeSlider = this;
    updateLayerFrames();
}

void RangeSlider::setMinimumValue(double value) {
    minimumValue_ = value;
    updateLayerFrames();
}
void RangeSlider::setMaximumValue(double value) {
    maximumValue_ = value;
    updateLayerFrames();
}
void RangeSlider::setLowerValue(double value) {
    lowerValue_ = value;
    updateLayerFrames();
}
void RangeSlider::setUpperValue(double value) {
    upperValue_ = value;
    updateLayerFrames();
}

void RangeSlider::setTrackTintColor(const QColor& color) {
    trackTintColor_ = color;
    trackLayer_->update();
}
void RangeSlider::setTrackHighlightTintColor(const QColor& color) {
    trackHighlightTintColor_ = color;
    trackLayer_->update();
}
void RangeSlider::setThumbTintColor(const QColor& color) {
    thumbTintColor_ = color;
    lowerThumbLayer_->update();
    upperThumbLayer_->update();
}
void RangeSlider::setThumbBorderColor(const QColor& color) {
    thumbBorderColor_ = color;
    // Unlike the tint colours, the border's colour and width are kept in the thumbs themselves, so
    // both copies have to be set.
    lowerThumbLayer_->strokeColor = upperThumbLayer_->strokeColor = color;
    lowerThumbLayer_->update();
    upperThumbLayer_->update();
}
void RangeSlider::setThumbBorderWidth(double width) {
    thumbBorderWidth_ = width;
    lowerThumbLayer_->lineWidth = upperThumbLayer_->lineWidth = width;
    lowerThumbLayer_->update();
    upperThumbLayer_->update();
}
void RangeSlider::setCurvaceousness(double value) {
    curvaceousness_ = std::clamp(value, 0.0, 1.0);
    redrawLayers();
}

// The centres run from half a thumb in from the left to half a thumb in from the right, so a thumb
// at either end stays inside the width. A value outside the range gives a position outside that
// stretch; nothing is clamped here.
double RangeSlider::positionForValue(double value) const {
    const double span = maximumValue_ - minimumValue_;
    if (span == 0 || std::isnan(span)) return thumbWidth / 2; // an empty range: everything at the left end
    return thumbWidth / 2 + (width() - thumbWidth) * (value - minimumValue_) / span;
}

double RangeSlider::gap() const {
    // 0.6 of a thumb's width turned into value units: at a width of 780 and a range of 100 that is
    // 7.8 * 100 / 780 = 1. A control without width has no gap, which avoids dividing by zero.
    return width() > 0 ? 0.6 * thumbWidth * (maximumValue_ - minimumValue_) / width() : 0.0;
}

// Must run after any change of a value, the range or the size, because the layers keep their
// frames until told otherwise.
void RangeSlider::updateLayerFrames() {
    // The whole-number third is taken off both top and bottom and the track gets the remainder: a
    // height of 40 gives 13 above, 14 of track and 13 below.
    trackLayer_->setGeometry(0, height() / 3, width(), height() - 2 * (height() / 3));
    lowerThumbLayer_->setGeometry(thumbFrame(*this, lowerValue_).toAlignedRect());
    upperThumbLayer_->setGeometry(thumbFrame(*this, upperValue_).toAlignedRect());
    lowerThumbLayer_->setAccessibleDescription(QString::number(lowerValue_));
    upperThumbLayer_->setAccessibleDescription(QString::number(upperValue_));
    // A layer whose frame stays the same is not repainted by setGeometry, but the highlighted part
    // of the track moves with the values.
    redrawLayers();
}

void RangeSlider::redrawLayers() {
    trackLayer_->update();
    lowerThumbLayer_->update();
    upperThumbLayer_->update();
}

bool RangeSlider::beginTracking(QPointF location) {
    previouslocation = location;
    // Where the thumbs overlap the lower one wins.
    if (thumbFrame(*this, lowerValue_).contains(location))
        lowerThumbLayer_->highlighted = true;
    else if (thumbFrame(*this, upperValue_).contains(location))
        upperThumbLayer_->highlighted = true;
    const bool hit = lowerThumbLayer_->highlighted || upperThumbLayer_->highlighted;
    // A press that misses both thumbs leaves the earlier answer in place.
    if (hit) lowerLayerSelected = lowerThumbLayer_->highlighted;
    redrawLayers();
    return hit;
}

void RangeSlider::continueTracking(QPointF location) {
    const double deltaLocation = location.x() - previouslocation.x();
    // Scaled by the width less the height, as the control always has.
    const double travel = width() - height();
    // With a width of 340, a height of 40 and a range of 100, a move of 30 pixels changes the
    // value by 100 * 30 / 300 = 10.
    const double deltaValue = travel != 0 ? (maximumValue_ - minimumValue_) * deltaLocation / travel : 0.0;
    // Each move counts from the one before, not from the press, so a value held at its limit
    // starts back as soon as the drag turns round.
    previouslocation = location;
    if (lowerThumbLayer_->highlighted || upperThumbLayer_->highlighted)
        moveValue(lowerThumbLayer_->highlighted, deltaValue);
    updateLayerFrames();
    // Sent for every move of a drag, even when the value was already at its limit and did not
    // change.
    emit valueChanged();
}

// With an upper value of 52 and a gap of 1, moving the lower value from 50 by 5 stops it at 51.
// The other value is never pushed along. Nested min and max stay defined even if the two bounds
// cross, which std::clamp does not allow.
void RangeSlider::moveValue(bool lower, double delta) {
    if (lower)
        lowerValue_ = std::min(std::max(lowerValue_ + delta, minimumValue_), upperValue_ - gap());
    else
        upperValue_ = std::min(std::max(upperValue_ + delta, lowerValue_ + gap()), maximumValue_);
}

void RangeSlider::endTracking() {
    lowerThumbLayer_->highlighted = false;
    upperThumbLayer_->highlighted = false;
    redrawLayers();
}

// Sets lowerLayerSelected as a drag does, so the owner can tell in valueChanged which thumb moved.
// The thumb is not darkened, as highlighted belongs to drags.
void RangeSlider::step(bool lower, double delta) {
    lowerLayerSelected = lower;
    moveValue(lower, delta);
    updateLayerFrames();
    emit valueChanged();
}

void RangeSlider::resizeEvent(QResizeEvent*) {
    updateLayerFrames();
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a thumb starts tracking; after any other press, moves and the release
    // are ignored.
    tracking_ = event->button() == Qt::LeftButton && beginTracking(event->position());
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) continueTracking(event->position());
}

void RangeSlider::mouseReleaseEvent(QMouseEvent*) {
    if (!tracking_) return;
    tracking_ = false;
    endTracking();
}
