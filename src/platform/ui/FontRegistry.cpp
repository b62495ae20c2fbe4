#include "platform/ui/FontRegistry.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/FontData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace FontRegistry {
namespace {

enum class State { Unregistered, Registering, Registered };

struct FontFile {
    State state = State::Unregistered;
    QString family;
};

// A GUI-thread request for a file still being registered. Only the GUI thread
// makes, reads and drops the context pointer; other threads only look at `file`.
struct Waiter {
    QString file;
    QPointer<QObject> context;
    std::function<void(const QString&)> use;
};

// The file is read and decoded first; Qt's font database, locked against every
// thread drawing text, is then held only while it takes in the plain font.
// Our own lock is never held here.
QString registerFile(const QString& file) {
    QFile in(Bundle::resourcesDirectory() + "/fonts/" + file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const int id = QFontDatabase::addApplicationFontFromData(FontData::uncompressed(in.readAll()));
    if (id < 0) return {};
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

class Registry {
  public:
    static Registry& shared() {
        static Registry registry;
        return registry;
    }

    QString family(const QString& file) {
        std::unique_lock lock(mutex_);
        // std::map keeps the entry in place while others are added.
        FontFile& entry = files_[file];
        registered_.wait(lock, [&] { return entry.state != State::Registering; });
        if (entry.state == State::Registered) return entry.family;
        entry.state = State::Registering;
        lock.unlock();
        return finish(file, registerFile(file));
    }

    void whenRegistered(const QString& file, QObject* context, std::function<void(const QString&)> use) {
        std::unique_lock lock(mutex_);
        const FontFile& entry = files_[file];
        if (entry.state == State::Registered) {
            const QString family = entry.family;
            lock.unlock();
            use(family);
            return;
        }
        waiters_.push_back({file, context, std::move(use)});
        if (entry.state == State::Unregistered) {
            queue_.push_front(file);
            startWorkerLocked();
        }
    }

    void registerInBackground(const QStringList& files) {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), files.begin(), files.end());
        startWorkerLocked();
    }

  private:
    Registry() = default;
    ~Registry() { stop(); }

    // Records the family and answers whoever waits for it.
    QString finish(const QString& file, const QString& family) {
        bool waited = false;
        {
            std::lock_guard lock(mutex_);
            files_[file] = {State::Registered, family};
            for (const Waiter& waiter : waiters_)
                waited = waited || waiter.file == file;
        }
        // Queued before the waiting threads go on, so a GUI thread that waited here finds it queued.
        if (waited) dispatch::main([this, file] { deliver(file); });
        registered_.notify_all();
        return family;
    }

    // On the GUI thread: hands the file's family to the requests still wanted.
    void deliver(const QString& file) {
        std::vector<Waiter> ready;
        QString family;
        {
            std::lock_guard lock(mutex_);
            family = files_[file].family;
            auto waiting = std::stable_partition(waiters_.begin(), waiters_.end(),
                                                 [&](const Waiter& waiter) { return waiter.file != file; });
            std::move(waiting, waiters_.end(), std::back_inserter(ready));
            waiters_.erase(waiting, waiters_.end());
        }
        for (const Waiter& waiter : ready)
            if (waiter.context) waiter.use(family);
    }

    void startWorkerLocked() {
        if (running_ || stopping_ || queue_.empty()) return;
        if (worker_.joinable()) worker_.join(); // it has ended: running_ is false
        if (!stopRegistered_) {
            qAddPostRoutine([] { shared().stop(); });
            stopRegistered_ = true;
        }
        running_ = true;
        worker_ = std::thread([this] { work(); });
    }

    void work() {
        std::unique_lock lock(mutex_);
        while (!stopping_ && !queue_.empty()) {
            const QString file = queue_.front();
            queue_.pop_front();
            FontFile& entry = files_[file];
            if (entry.state != State::Unregistered) continue;
            entry.state = State::Registering;
            lock.unlock();
            finish(file, registerFile(file));
            lock.lock();
        }
        running_ = false;
    }

    // Runs while the application object goes away, before its font database does.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            waiters_.clear();
        }
        if (worker_.joinable()) worker_.join();
    }

    std::mutex mutex_;
    std::condition_variable registered_;
    std::map<QString, FontFile> files_;
    std::deque<QString> queue_; // files for the registry's thread; asked-for ones go first
    std::vector<Waiter> waiters_;
    std::thread worker_;
    bool running_ = false;
    bool stopping_ = false;
    bool stopRegistered_ = false;
};

} // namespace

QString family(const QString& file) {
    return Registry::shared().family(file);
}

void whenRegistered(const QString& file, QObject* context, std::function<void(const QString&)> use) {
    Registry::shared().whenRegistered(file, context, std::move(use));
}

void registerInBackground(const QStringList& files) {
    Registry::shared().registerInBackground(files);
}

} // namespace FontRegistry
