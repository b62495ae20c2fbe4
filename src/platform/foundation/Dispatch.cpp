/*
 * Hands closures to the GUI thread's event loop or the global thread pool, and counts tasks in a
 * Group. Delayed calls and Group notifications both go through main(), so they run later from the
 * event loop rather than inside the call.
 */
#include "Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <vector>

namespace dispatch {

void main(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void global(Qos qos, std::function<void()> fn) {
    // Indexed by Qos in declaration order; a larger number leaves the pool's queue sooner.
    static const int priority[] = {0, 1, 2, 3};
    QThreadPool::globalInstance()->start(std::move(fn), priority[static_cast<int>(qos)]);
}

void after(double seconds, std::function<void()> fn) {
    // The timer needs a thread with an event loop, so it is started from the GUI thread.
    main([seconds, fn = std::move(fn)]() mutable {
        QTimer::singleShot(static_cast<int>(seconds * 1000.0 + 0.5), QCoreApplication::instance(),
                           std::move(fn));
    });
}

bool isMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct Group::State {
    std::mutex mutex;
    int count = 0;
    std::vector<std::function<void()>> waiting;
};

Group::Group() : state_(std::make_shared<State>()) {}

void Group::enter() {
    std::lock_guard lock(state_->mutex);
    ++state_->count;
}

void Group::leave() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(state_->mutex);
        if (--state_->count > 0) return;
        state_->count = 0;
        // Emptied under the lock, so each callback is posted once even if the group is reused.
        ready.swap(state_->waiting);
    }
    for (auto& fn : ready)
        main(std::move(fn));
}

void Group::notify(std::function<void()> fn) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->count > 0) {
            state_->waiting.push_back(std::move(fn));
            return;
        }
    }
    main(std::move(fn));
}

} // namespace dispatch
