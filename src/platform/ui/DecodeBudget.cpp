/*
 * Counts held bytes in one process-wide state under a mutex; constructing a Share blocks until its
 * bytes fit, and destroying it returns them.
 */
#include "DecodeBudget.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace DecodeBudget {
namespace {
struct State {
    std::mutex mutex;
    std::condition_variable released;
    int shares = 0;
    qint64 bytes = 0;
    Peak peak;
};

State& state() {
    static State s;
    return s;
}
} // namespace

// A request for 700,000,000 bytes is cut to 600,000,000; unclamped, its wait could never end.
Share::Share(qint64 bytes) : bytes_(std::clamp<qint64>(bytes, 0, totalBytes)) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    s.released.wait(lock, [&] { return s.bytes + bytes_ <= totalBytes; });
    s.bytes += bytes_;
    ++s.shares;
    s.peak.shares = std::max(s.peak.shares, s.shares);
    s.peak.bytes = std::max(s.peak.bytes, s.bytes);
}

Share::~Share() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.bytes -= bytes_;
        --s.shares;
    }
    // Wakes all waiters, since they need different amounts and one woken alone might still not
    // fit.
    s.released.notify_all();
}

Peak peak() {
    std::lock_guard lock(state().mutex);
    return state().peak;
}

void resetPeak() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.peak = {s.shares, s.bytes};
}
} // namespace DecodeBudget
