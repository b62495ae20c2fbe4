#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace transitions {

// A persistent set of worker threads that, together with the caller, works through the rows
// of one frame in small chunks. One frame at a time: concurrent callers take turns.
class RowPool {
  public:
    static RowPool& shared();

    // Calls work(begin, end) on disjoint row ranges covering [0, rows); returns when all are done.
    void run(int rows, const std::function<void(int, int)>& work);

    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;
    ~RowPool();

  private:
    explicit RowPool(int workers);
    void workerLoop();
    void takeChunks();

    std::mutex submitMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int rows_ = 0;
    int chunk_ = 1;
    std::atomic<int> nextRow_{0};
    int busyWorkers_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Shorthand for RowPool::shared().run(...).
inline void parallelRows(int rows, const std::function<void(int, int)>& work) {
    RowPool::shared().run(rows, work);
}

} // namespace transitions
