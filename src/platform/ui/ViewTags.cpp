/*
 * Keeps an integer tag on a widget as a dynamic Qt property, so no widget subclass is needed, and
 * finds widgets again by walking the child tree.
 */
#include "ViewTags.h"

#include <QQueue>
#include <QVariant>

namespace ViewTags {
void setTag(QWidget* view, int tag) {
    view->setProperty("wishreelTag", tag);
}

int tag(const QWidget* view) {
    return view->property("wishreelTag").toInt();
}

// Asking for 0 finds the first untagged widget, since an unset property reads as 0.
QWidget* viewWithTag(QWidget* root, int wanted) {
    QQueue<QWidget*> queue;
    queue.enqueue(root);
    while (!queue.isEmpty()) {
        QWidget* w = queue.dequeue();
        if (tag(w) == wanted) return w;
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child)) queue.enqueue(cw);
    }
    return nullptr;
}

void bringSubviewToFront(QWidget* view) {
    view->raise();
}
void sendSubviewToBack(QWidget* view) {
    view->lower();
}
} // namespace ViewTags
