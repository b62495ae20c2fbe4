/*
 * Answers at once from the pictures the bundle has kept, or else queues a read on a private
 * one-thread pool and passes the result back through dispatch::main.
 */
#include "BundleImageLoader.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace BundleImageLoader {

void load(const QString& name, QObject* receiver, std::function<void(const QImage&)> show) {
    if (std::optional<QImage> kept = Bundle::keptImageNamed(name)) {
        show(*kept);
        return;
    }
    // One thread: pictures arrive in the order asked, and drawing keeps the other core.
    static QThreadPool* readers = [] {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    readers->start([name, guard = QPointer<QObject>(receiver), show = std::move(show)] {
        QImage image = Bundle::imageNamed(name);
        dispatch::main([guard, show, image = std::move(image)] {
            // The receiver is tested here, just before the call, because it may be destroyed while
            // the read is waiting or running.
            if (guard) show(image);
        });
    });
}

} // namespace BundleImageLoader
