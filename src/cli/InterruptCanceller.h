#pragma once
// While one lives, Ctrl+C (SIGINT) and SIGTERM cancel the running work instead
// of ending the process, so a job can remove what it has begun to write. The
// signal only wakes the event loop; the cancel runs there, on the thread that
// made the canceller.
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace cli {

class InterruptCanceller {
  public:
    explicit InterruptCanceller(std::function<void()> cancel);
    ~InterruptCanceller();
    InterruptCanceller(const InterruptCanceller&) = delete;
    InterruptCanceller& operator=(const InterruptCanceller&) = delete;

  private:
    std::function<void()> cancel_;
    int wake_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousInterrupt_ = {}, previousTerminate_ = {};
};

} // namespace cli
