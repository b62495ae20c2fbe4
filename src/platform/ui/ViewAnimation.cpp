#include "ViewAnimation.h"

#include <QHash>
#include <QPropertyAnimation>
#include <QTimer>
#include <memory>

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
        QTimer::singleShot(0, view, [done] {
            if (done) done();
        });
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

void animateLayout(QWidget* root, int ms, const std::function<void()>& changes,
                   std::function<void()> completion) {
    QHash<QWidget*, QRect> before;
    const auto children = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // A move still under way is stopped where it stands and continues from there.
        for (auto* running :
             child->findChildren<QPropertyAnimation*>("layoutMove", Qt::FindDirectChildrenOnly))
            running->stop();
        before.insert(child, child->geometry());
    }
    changes();
    // The ease-in curve of sliding panels: slow start, full speed at the end.
    QEasingCurve easeIn(QEasingCurve::BezierSpline);
    easeIn.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    auto pending = std::make_shared<int>(0);
    for (QWidget* child : children) {
        const QRect to = child->geometry();
        const QRect from = before.value(child);
        if (from == to) continue;
        child->setGeometry(from);
        auto* anim = new QPropertyAnimation(child, "geometry", child);
        anim->setObjectName("layoutMove");
        anim->setDuration(ms);
        anim->setStartValue(from);
        anim->setEndValue(to);
        anim->setEasingCurve(easeIn);
        ++*pending;
        // Not emitted by a move that a later one stopped: that one's completion runs instead.
        QObject::connect(anim, &QAbstractAnimation::finished, root, [pending, completion] {
            if (--*pending == 0 && completion) completion();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (*pending == 0 && completion) completion();
}
} // namespace ViewAnimation
