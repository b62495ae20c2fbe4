/*
 * Shares the rows of one job between worker threads and the calling thread, which claim chunks
 * from an atomic counter until none are left. run() publishes the job under the mutex, raises the
 * generation to wake the workers, and returns only when all have checked out.
 */
#include "platform/media/transitions/RowPool.h"

#include <algorithm>

namespace transitions {

namespace {
// Chunks per thread: small enough to balance effects whose cost varies across the picture.
constexpr int kChunksPerThread = 8;
} // namespace

RowPool& RowPool::shared() {
    // The caller works too, hence one worker fewer than hardware threads; an unknown count (0)
    // gives no workers, and run() does everything itself.
    static RowPool pool(std::max(1, int(std::thread::hardware_concurrency())) - 1);
    return pool;
}

RowPool::RowPool(int workers) {
    for (int k = 0; k < workers; ++k)
        threads_.emplace_back([this] { workerLoop(); });
}

RowPool::~RowPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void RowPool::run(int rows, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    std::lock_guard submit(submitMutex_);
    const int threads = int(threads_.size()) + 1;
    if (threads == 1 || rows < 2 * threads) {
        work(0, rows);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rows_ = rows;
        chunk_ = std::max(1, rows / (threads * kChunksPerThread));
        nextRow_.store(0);
        // Counts even workers that wake too late to get a row: they still read the job's fields,
        // which must not change before they finish.
        busyWorkers_ = int(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    takeChunks();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busyWorkers_ == 0; });
    work_ = nullptr;
}

void RowPool::takeChunks() {
    for (;;) {
        // May run past the last row; such a claim just ends the loop.
        const int begin = nextRow_.fetch_add(chunk_);
        if (begin >= rows_) return;
        (*work_)(begin, std::min(rows_, begin + chunk_));
    }
}

void RowPool::workerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        takeChunks();
        std::lock_guard lock(mutex_);
        if (--busyWorkers_ == 0) finished_.notify_one();
    }
}

} // namespace transitions
