#include "ViewAnimation.h"

#include <QPropertyAnimation>
#include <QTimer>

namespace ViewAnimation {
namespace {
QPoint offscreen(QWidget* view, Edge edge) {
    QWidget* parent = view->parentWidget();
    int w = parent ? parent->width() : view->width();
    int h = parent ? parent->height() : view->height();
    return edge == FromRight ? QPoint(w, view->y()) : QPoint(view->x(), h);
}

void move(QWidget* view, QPoint from, QPoint to, std::function<void()> done) {
    // Not a child of the view: the animation may release the view's owner when it ends.
    auto* anim = new QPropertyAnimation(view, "pos");
    anim->setDuration(slideMs);
    anim->setStartValue(from);
    anim->setEndValue(to);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(anim, &QPropertyAnimation::finished, view, [done] {
        if (done) done();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

void slideIn(QWidget* view, Edge edge, bool animated, std::function<void()> done) {
    if (!animated) {
        QTimer::singleShot(0, view, [done] { if (done) done(); });
        return;
    }
    QPoint target = view->pos();
    move(view, offscreen(view, edge), target, std::move(done));
}

void slideOut(QWidget* view, Edge edge, bool animated, std::function<void()> done) {
    if (!animated) {
        if (done) done();
        return;
    }
    QPoint home = view->pos();
    move(view, home, offscreen(view, edge), [view, home, done] {
        view->move(home);
        if (done) done();
    });
}
} // namespace ViewAnimation
