/*
 * A sticker's place is held in centre_, angle_ and scale_, in the parent's coordinates, and
 * contentToParent turns them into the one transform used for drawing, hit testing and placing the
 * handles. The setters for these values end in relayout, which fits the widget around the turned
 * content. Drags are measured in the parent's coordinates too, because the widget itself moves and
 * resizes under the pointer. Mouse and keyboard changes alike reach the delegate as begin, change
 * and end.
 */
#include "StickerView.h"

#include "ImageView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
// A press that moves less than this many pixels counts as a tap.
constexpr double dragThreshold = 3;
constexpr double arrowStep = 1, arrowStepLarge = 10;
constexpr double keyScaleFactor = 1.1;
constexpr double maximumScale = 10;

// One corner handle: its picture in a circle, or a plain dark circle while it has none.
class StickerHandle : public QAbstractButton {
  public:
    StickerHandle(QWidget* parent, const QString& name) : QAbstractButton(parent) {
        setAccessibleName(name);
        setToolTip(name);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The inset leaves room for the outer half of the pen, which would be cut off at the
        // widget's edge.
        const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (image_.isNull()) {
            painter.setBrush(QColor(30, 24, 48));
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawEllipse(bounds);
        } else {
            painter.drawImage(ImageView::placed(image_.size(), bounds, ImageView::AspectFit), image_);
        }
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(84, 37, 222), 2));
            painter.drawEllipse(bounds);
        }
    }

  private:
    QImage image_;
};

// Since y grows downwards, positive angles run clockwise, as in QTransform::rotate: (0, 1) gives
// 90.
double degreesOf(QPointF v) {
    return std::atan2(v.y(), v.x()) * 180 / std::numbers::pi;
}
} // namespace

StickerView::StickerView(QWidget* content, QWidget* parent, QPointF centre)
    : QWidget(parent), content_(content), centre_(centre) {
    setAccessibleName("Sticker");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // The content is drawn through the sticker's transform, never on its own.
    content_->setParent(this);
    content_->hide();

    const char* names[] = {"Close sticker", "Rotate sticker", "Flip sticker"};
    // The names are stored by index, so their order has to match the values of the handle
    // positions.
    for (int i = 0; i < 3; ++i) {
        auto* handle = new StickerHandle(this, names[i]);
        handle->resize(int(handleSide), int(handleSide));
        handle->hide();
        handles_[size_t(i)] = handle;
    }
    connect(handles_[CloseHandle], &QAbstractButton::clicked, this, [this] { close(); });
    connect(handles_[FlipHandle], &QAbstractButton::clicked, this, [this] { flip(); });
    // The rotate handle turns by a step when pressed from the keyboard; mouse drags are taken below.
    connect(handles_[RotateHandle], &QAbstractButton::clicked, this, [this] { turnBy(keyTurnDegrees); });
    handles_[RotateHandle]->installEventFilter(this);
    handles_[RotateHandle]->setCursor(Qt::SizeAllCursor);
    relayout();
}

void StickerView::setImage(const QImage& image, HandlePosition position) {
    // The cast holds because the constructor puts nothing but StickerHandle objects into handles_.
    static_cast<StickerHandle*>(handles_[position])->setImage(image);
}

void StickerView::setShowEditingHandles(bool show) {
    showHandles_ = show;
    for (QAbstractButton* handle : handles_)
        handle->setVisible(show);
    update();
}

void StickerView::setCentre(QPointF centre) {
    centre_ = centre;
    relayout();
}

void StickerView::setAngle(double degrees) {
    // Brings the angle into -180 to 180: 190 becomes -170.
    angle_ = std::remainder(degrees, 360.0);
    relayout();
}

// Keeps the shorter side from shrinking below minimumSide. Content that is smaller than that to
// begin with may stay at scale 1 instead of being enlarged, which is why the lower limit is capped
// at 1. An empty content also gets a limit of 1, avoiding a division by zero. Above, a request for
// 50 gives 10.
void StickerView::setScale(double scale) {
    const double side = std::min(content_->width(), content_->height());
    const double smallest = side > 0 ? minimumSide / side : 1;
    scale_ = std::clamp(scale, std::min(smallest, 1.0), maximumScale);
    relayout();
}

void StickerView::flip() {
    flipped_ = !flipped_;
    // Mirroring about the centre leaves the outline where it is, so a repaint is enough.
    update();
    if (delegate_) delegate_->stickerViewDidFlip(this);
}

// The steps apply to a point from last to first: centre the content on the origin, scale, turn,
// then move it to centre_. For content of 100 by 50 at scale 2, unturned and centred on (200,
// 100), the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). The flip is not
// part of it; paintEvent adds that.
QTransform StickerView::contentToParent() const {
    QTransform t;
    t.translate(centre_.x(), centre_.y());
    t.rotate(angle_);
    t.scale(scale_, scale_);
    t.translate(-content_->width() / 2.0, -content_->height() / 2.0);
    return t;
}

// The corners come in the order top left, top right, bottom right, bottom left, named as they lie
// before turning. relayout relies on that order.
QPolygonF StickerView::outline() const {
    return contentToParent().map(QPolygonF(QRectF(content_->rect())));
}

// The view covers the turned content and the handles at its corners.
void StickerView::relayout() {
    const QPolygonF corners = outline();
    const double half = handleSide / 2;
    // Half a handle on each side makes room for handles centred on the corners, and one pixel more
    // for the outline. Rounding outwards keeps fractional edges from being cut.
    const QRect bounds =
        corners.boundingRect().adjusted(-half - 1, -half - 1, half + 1, half + 1).toAlignedRect();
    setGeometry(bounds);
    // Each handle belongs to a corner of the content and travels with it when the sticker turns;
    // the bottom left corner has none.
    const HandlePosition atCorner[] = {CloseHandle, FlipHandle, RotateHandle};
    for (int corner = 0; corner < 3; ++corner) {
        const QPointF at = corners[corner] - QPointF(bounds.topLeft()) - QPointF(half, half);
        handles_[atCorner[corner]]->move(qRound(at.x()), qRound(at.y()));
    }
    update();
}

void StickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shifts the painter to the parent's coordinates, which the transform and the outline are
    // given in. The content's transform is then combined with this shift, not put in its place.
    painter.translate(-QPointF(pos()));
    painter.save();
    painter.setTransform(contentToParent(), true);
    // Sends x to width - x before the other steps: at a width of 100, 30 lands on 70.
    if (flipped_) {
        painter.translate(content_->width(), 0);
        painter.scale(-1, 1);
    }
    // Drawing the children without the window background keeps the content's transparent parts
    // transparent.
    content_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    if (!showHandles_) return;
    // Drawn after the restore, so the line keeps its width at every scale. The dark line shows
    // between the white dashes, which keeps the outline visible on light and dark pictures.
    QPainterPath edge;
    edge.addPolygon(outline());
    edge.closeSubpath();
    painter.strokePath(edge, QPen(QColor(0, 0, 0, 110), 1.5));
    QPen dashes(Qt::white, 1.5, Qt::DashLine);
    painter.strokePath(edge, dashes);
}

QPointF StickerView::parentPoint(const QPointF& globalPosition) const {
    return parentWidget() ? QPointF(parentWidget()->mapFromGlobal(globalPosition)) : globalPosition;
}

void StickerView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = parentPoint(event->globalPosition());
    // The widget's rectangle is larger than the turned content. A press in the spare corners is
    // ignored so that Qt offers it to the parent.
    if (event->button() != Qt::LeftButton || !outline().containsPoint(at, Qt::OddEvenFill)) {
        event->ignore();
        return;
    }
    drag_ = Drag::Pressed;
    dragStart_ = at;
    centreStart_ = centre_;
}

void StickerView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ != Drag::Pressed && drag_ != Drag::Moving) return;
    const QPointF delta = parentPoint(event->globalPosition()) - dragStart_;
    // Until the pointer has gone far enough the press may still be a tap: (2, 2) is 2.83 pixels
    // and stays one, (2, 3) is 3.6 and starts a move. The delegate hears of the beginning before
    // the centre changes.
    if (drag_ == Drag::Pressed) {
        if (QLineF(QPointF(), delta).length() < dragThreshold) return;
        drag_ = Drag::Moving;
        setCursor(Qt::ClosedHandCursor);
        if (delegate_) delegate_->stickerViewDidBeginMoving(this);
    }
    // Adds the whole distance to the starting centre, so rounding does not build up from one event
    // to the next.
    setCentre(centreStart_ + delta);
    if (delegate_) delegate_->stickerViewDidChangeMoving(this);
}

void StickerView::mouseReleaseEvent(QMouseEvent*) {
    // The drag is over before the delegate is called, so a call back into the sticker finds no
    // drag in progress.
    const Drag ended = std::exchange(drag_, Drag::None);
    setCursor(Qt::OpenHandCursor);
    if (!delegate_) return;
    if (ended == Drag::Moving) delegate_->stickerViewDidEndMoving(this);
    if (ended == Drag::Pressed) delegate_->stickerViewDidTap(this);
}

// Takes the mouse press, move and release away from the rotate handle and turns them into a drag
// that rotates and scales. Other events, key presses among them, go on to the button.
bool StickerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handles_[RotateHandle]) return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = parentPoint(mouse->globalPosition());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return true;
        drag_ = Drag::Rotating;
        dragStart_ = at;
        angleStart_ = angle_;
        scaleStart_ = scale_;
        if (delegate_) delegate_->stickerViewDidBeginRotating(this);
    } else if (drag_ == Drag::Rotating && type == QEvent::MouseMove) {
        // Compares the pointer's direction and distance from the centre with those at the press.
        // From (50, 0) to (0, 100) the direction changes by 90 degrees and the distance doubles,
        // so the sticker turns by 90 and its scale doubles. At the centre itself there is no
        // direction and the division would fail, so such points are passed over.
        const QPointF from = dragStart_ - centre_, to = at - centre_;
        const double fromLength = QLineF(QPointF(), from).length();
        if (fromLength > 0 && QLineF(QPointF(), to).length() > 0) {
            setAngle(angleStart_ + degreesOf(to) - degreesOf(from));
            setScale(scaleStart_ * QLineF(QPointF(), to).length() / fromLength);
        }
        if (delegate_) delegate_->stickerViewDidChangeRotating(this);
    } else if (drag_ == Drag::Rotating && type == QEvent::MouseButtonRelease) {
        drag_ = Drag::None;
        if (delegate_) delegate_->stickerViewDidEndRotating(this);
    }
    return true;
}

void StickerView::turnBy(double degrees) {
    stepGesture(true, [&] { setAngle(angle_ + degrees); });
}

void StickerView::moveBy(QPointF delta) {
    stepGesture(false, [&] { setCentre(centre_ + delta); });
}

// Wraps one change in the calls a whole drag would make, so the delegate needs no separate
// handling for the keyboard. Scaling by key counts as rotating, since the rotate handle does both.
void StickerView::stepGesture(bool rotating, const std::function<void()>& change) {
    if (delegate_)
        rotating ? delegate_->stickerViewDidBeginRotating(this) : delegate_->stickerViewDidBeginMoving(this);
    change();
    if (!delegate_) return;
    if (rotating) {
        delegate_->stickerViewDidChangeRotating(this);
        delegate_->stickerViewDidEndRotating(this);
    } else {
        delegate_->stickerViewDidChangeMoving(this);
        delegate_->stickerViewDidEndMoving(this);
    }
}

void StickerView::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const double step = shift ? arrowStepLarge : arrowStep;
    switch (event->key()) {
    case Qt::Key_Space:
        if (delegate_) delegate_->stickerViewDidTap(this);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        close();
        break;
    case Qt::Key_F:
        flip();
        break;
    case Qt::Key_R:
        turnBy(shift ? -keyTurnDegrees : keyTurnDegrees);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        // The two factors are inverses, so a step up and a step down return to the same scale
        // unless a limit was reached.
        const double factor = event->key() == Qt::Key_Minus ? 1 / keyScaleFactor : keyScaleFactor;
        stepGesture(true, [&] { setScale(scale_ * factor); });
        break;
    }
    case Qt::Key_Left:
        moveBy({-step, 0});
        break;
    case Qt::Key_Right:
        moveBy({step, 0});
        break;
    case Qt::Key_Up:
        moveBy({0, -step});
        break;
    case Qt::Key_Down:
        moveBy({0, step});
        break;
    default:
        // The base class ignores keys it has no use for, which lets them travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void StickerView::close() {
    // Done before the delegate is told, so it finds the sticker already marked as removed and
    // hidden.
    removeFromSuperview();
    if (delegate_) delegate_->stickerViewDidClose(this);
}

// Marks and hides the sticker but does not delete it. Focus is cleared first, because hiding a
// focused widget would make Qt move the focus to the next one.
void StickerView::removeFromSuperview() {
    removed_ = true;
    clearFocus();
    hide();
}
