/*
 * A repeating timer calls tick(), which measures the time since the previous tick and books the
 * part beyond the interval to the current phase. setPhase() calls tick() too, so the clock
 * restarts at each change of phase.
 */
#include "StallWatchdog.h"

#include <algorithm>

StallWatchdog::StallWatchdog() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    clock_.start();
    lastTickNs_ = clock_.nsecsElapsed();
    byPhase_[phase_] = 0;
    timer_.start();
}

void StallWatchdog::setPhase(const QString& name) {
    // A stall running into the new phase began in the old one: it is booked there.
    tick();
    phase_ = name;
    byPhase_.try_emplace(phase_, 0.0);
}

void StallWatchdog::tick() {
    const qint64 now = clock_.nsecsElapsed();
    // 35 ms since the last tick is 25 ms late; a tick that comes early counts as 0.
    const double lateMs = std::max(0.0, double(now - lastTickNs_) / 1e6 - tickMs);
    lastTickNs_ = now;
    double& phaseLongest = byPhase_[phase_];
    phaseLongest = std::max(phaseLongest, lateMs);
    // The empty test names a phase at the first tick even when nothing was late.
    if (lateMs > longest_ || longestPhase_.isEmpty()) {
        longest_ = lateMs;
        longestPhase_ = phase_;
    }
}

QString StallWatchdog::summary() const {
    QString line =
        QStringLiteral("longest GUI stall %1 ms (%2);").arg(longest_, 0, 'f', 1).arg(longestPhase_);
    for (const auto& [phase, ms] : byPhase_)
        line += QStringLiteral(" %1 %2 ms,").arg(phase).arg(ms, 0, 'f', 1);
    line.chop(1);
    return line;
}
