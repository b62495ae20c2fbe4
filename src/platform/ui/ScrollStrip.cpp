/*
 * The scroll position lives in the two hidden scroll bars; the wheel, touch drags and
 * scrollRectToVisible all work by moving them. contentSize_ is the size asked for, while the
 * content widget may be larger, as it also fills the visible area. fitContent brings the two
 * together and has to run whenever the asked size or the viewport changes.
 */
#include "ScrollStrip.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

ScrollStrip::ScrollStrip(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    // The items take the keyboard's focus, not the area around them.
    setFocusPolicy(Qt::NoFocus);
    // This hides the bars but keeps their ranges and values, which the scrolling depends on.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area must leave the content's size alone, because fitContent sets it.
    setWidgetResizable(false);
    content_->setObjectName("scrollContent");
    content_->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    setStyleSheet("QScrollArea { background: transparent; } #scrollContent { background: transparent; }");
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    fitContent();
}

void ScrollStrip::addSubview(QWidget* item) {
    item->setParent(content_);
    // Changing the parent hides a widget, so it has to be shown again.
    item->show();
}

QList<QWidget*> ScrollStrip::subviews() const {
    QList<QWidget*> items;
    for (QObject* child : content_->children())
        if (auto* w = qobject_cast<QWidget*>(child)) items << w;
    return items;
}

void ScrollStrip::setContentSize(QSizeF size) {
    contentSize_ = size;
    fitContent();
}

QPointF ScrollStrip::contentOffset() const {
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The content widget is never smaller than the visible area, so items lying
// outside a thin content size (one point high, say) are still drawn.
void ScrollStrip::fitContent() {
    const QSize visible = viewport()->size();
    content_->resize(std::max(int(std::ceil(contentSize_.width())), visible.width()),
                     std::max(int(std::ceil(contentSize_.height())), visible.height()));
}

void ScrollStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContent();
}

namespace {
// Finds the new position along one axis. With 200 visible and the position at 50, an item from 300
// to 380 ends beyond 250, so the target is 380 - 200 = 180. An item already in view leaves the
// position as it is. The final clamp keeps the target within the content, and gives 0 when the
// content is shorter than the visible length.
int leastScroll(double start, double length, double visible, double content, int current) {
    double target = current;
    if (start < target)
        target = start;
    else if (start + length > target + visible)
        target = start + length - visible;
    return int(std::lround(std::clamp(target, 0.0, std::max(0.0, content - visible))));
}

void scrollTo(QScrollBar* bar, int value, bool animated) {
    if (!animated || bar->value() == value) {
        bar->setValue(value);
        return;
    }
    // No start value is set, so the animation begins from the bar's current value. It belongs to
    // the bar and deletes itself when it stops.
    auto* anim = new QPropertyAnimation(bar, "value", bar);
    anim->setDuration(300);
    anim->setEndValue(value);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

void ScrollStrip::scrollRectToVisible(const QRectF& rect, bool animated) {
    const QSize visible = viewport()->size();
    scrollTo(horizontalScrollBar(),
             leastScroll(rect.x(), rect.width(), visible.width(), contentSize_.width(),
                         horizontalScrollBar()->value()),
             animated);
    scrollTo(verticalScrollBar(),
             leastScroll(rect.y(), rect.height(), visible.height(), contentSize_.height(),
                         verticalScrollBar()->value()),
             animated);
}

void ScrollStrip::wheelEvent(QWheelEvent* event) {
    // A strip that only scrolls sideways takes the usual up/down wheel as sideways.
    const bool sideways = contentSize_.height() <= viewport()->height();
    const QPoint delta = event->angleDelta();
    if (sideways && delta.x() == 0) {
        QScrollBar* bar = horizontalScrollBar();
        // A usual wheel notch is 120 units, so it moves the strip 60 pixels; turning the wheel up
        // moves towards the start.
        bar->setValue(bar->value() - delta.y() / 2);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}
