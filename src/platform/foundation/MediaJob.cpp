#include "MediaJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <vector>

struct MediaJob::Context::State {
    std::atomic<bool> cancelled = false;
    std::atomic<double> progress = 0.0;
    // The progress last handed on to the owner.
    std::atomic<double> reported = 0.0;
    // Whether a progress delivery is already queued to the owner.
    std::atomic<bool> progressQueued = false;
    // Queues a progress delivery to the owner; set while the job lives.
    std::function<void()> queueProgress;

    mutable std::mutex mutex;
    std::condition_variable returned;
    MediaJob::Status status = MediaJob::Status::Ready;
    QString error;
    // The work has returned and posted its last delivery.
    bool workReturned = false;

    void waitUntilReturned() {
        std::unique_lock lock(mutex);
        returned.wait(lock, [&] { return workReturned; });
    }
};

namespace {

// Jobs run on a pool of their own. Qt itself borrows threads of the global pool
// for work the GUI thread waits on (smooth image scaling, blurred shadows), so
// long media work there would freeze drawing until a job ends.
QThreadPool& jobPool() {
    static QThreadPool pool;
    return pool;
}

// Every job that has been started and whose work has not returned, for cancelAll.
std::mutex registryMutex;
std::vector<std::weak_ptr<MediaJob::Context::State>> runningJobs;

void registerRunning(const std::shared_ptr<MediaJob::Context::State>& state) {
    std::lock_guard lock(registryMutex);
    std::erase_if(runningJobs, [](const auto& weak) { return weak.expired(); });
    runningJobs.push_back(state);
}

// Progress moves the owner's display only by visible steps.
constexpr double kProgressStep = 0.001;

// A render or an export allocates and frees hundreds of megabytes of picture
// buffers on the pool's threads. The allocator keeps freed memory in the arena
// of the thread that used it, for reuse by that thread, so every job would leave
// the process larger. Blocks of a megabyte and more (pictures) are therefore
// mapped on their own and unmapped when freed, and each finished job hands the
// rest of the free pages back: long sessions stay flat.
std::once_flag largeBlocksMapped;
constexpr int kLargeBlockBytes = 1 << 20;

void mapLargeBlocksOnTheirOwn() {
#ifdef __GLIBC__
    std::call_once(largeBlocksMapped, [] { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); });
#endif
}

void returnFreedMemoryToTheSystem() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
} // namespace

bool MediaJob::Context::isCancelled() const {
    return state_->cancelled.load();
}

void MediaJob::Context::setProgress(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    state_->progress = fraction;
    // Steps are measured from what the owner was last given, so a render that moves by
    // less than a step per frame still moves the display every few frames.
    if (std::abs(fraction - state_->reported.load()) < kProgressStep && fraction < 1.0) return;
    state_->reported = fraction;
    if (!state_->progressQueued.exchange(true)) state_->queueProgress();
}

MediaJob::MediaJob(QString title, Work work)
    : title_(std::move(title)), work_(std::move(work)), state_(std::make_shared<Context::State>()),
      receiver_(std::make_unique<QObject>()) {
    state_->queueProgress = [this] {
        QMetaObject::invokeMethod(
            receiver_.get(), [this] { deliverProgress(); }, Qt::QueuedConnection);
    };
}

MediaJob::~MediaJob() {
    cancel();
    bool started;
    {
        std::lock_guard lock(state_->mutex);
        started = state_->status != Status::Ready;
    }
    if (started) state_->waitUntilReturned();
    // Deliveries still queued for the receiver are dropped with it.
}

void MediaJob::start() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->status != Status::Ready) return;
        state_->status = Status::Running;
    }
    registerRunning(state_);
    mapLargeBlocksOnTheirOwn();
    // The work goes with the task: what it holds (photos, movies, buffers) is let
    // go as soon as it returns, not when the job is destroyed.
    jobPool().start([this, state = state_, work = std::move(work_)]() mutable {
        const bool cancelledBeforeStart = state->cancelled;
        Done outcome;
        if (!cancelledBeforeStart) {
            Context context(state);
            try {
                outcome = work(context);
            } catch (const std::exception& e) {
                // A fault in the work ends the job, not the application.
                outcome = failure(QString("Internal error: %1").arg(e.what()));
            }
        }
        work = nullptr;
        returnFreedMemoryToTheSystem();
        std::lock_guard lock(state->mutex);
        // Work that finished before it saw a late cancel has made its result: the job completed.
        if (!cancelledBeforeStart && outcome.ok()) {
            state->status = Status::Completed;
            state->progress = 1.0;
        } else if (state->cancelled) {
            state->status = Status::Cancelled;
            state->error = "Cancelled";
        } else {
            state->status = Status::Failed;
            state->error = outcome.error();
        }
        // Posted before the owner may stop waiting: the job (and its receiver)
        // outlives this call, so `this` is still valid here.
        QMetaObject::invokeMethod(
            receiver_.get(), [this] { deliverFinished(); }, Qt::QueuedConnection);
        state->workReturned = true;
        state->returned.notify_all();
    });
}

void MediaJob::cancel() {
    state_->cancelled = true;
}

std::function<void()> MediaJob::canceller() const {
    return [state = state_] { state->cancelled = true; };
}

MediaJob::Status MediaJob::status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

bool MediaJob::isFinished() const {
    const Status s = status();
    return s == Status::Completed || s == Status::Failed || s == Status::Cancelled;
}

QString MediaJob::error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

double MediaJob::progress() const {
    return state_->progress.load();
}

void MediaJob::deliverProgress() {
    state_->progressQueued = false;
    if (onProgress && !isFinished()) onProgress(state_->progress.load());
}

void MediaJob::deliverFinished() {
    finishedDelivered_ = true;
    if (onProgress && status() == Status::Completed) onProgress(1.0);
    if (onFinished) onFinished(*this);
}

MediaJob::Status MediaJob::waitForFinished() {
    if (status() == Status::Ready) return Status::Ready;
    while (!finishedDelivered_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    return status();
}

void MediaJob::cancelAll(int milliseconds) {
    std::vector<std::shared_ptr<Context::State>> running;
    {
        std::lock_guard lock(registryMutex);
        for (const auto& weak : runningJobs)
            if (auto state = weak.lock()) running.push_back(std::move(state));
        runningJobs.clear();
    }
    for (const auto& state : running)
        state->cancelled = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (const auto& state : running) {
        std::unique_lock lock(state->mutex);
        state->returned.wait_until(lock, deadline, [&] { return state->workReturned; });
    }
}
