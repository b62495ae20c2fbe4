#pragma once
// Watches the GUI thread for stalls while it lives: a 10 ms timer on the event
// loop whose lateness (how long after its due time each tick ran) is recorded.
// The longest lateness is the longest time the window could not draw or take
// input. Each stall is booked to the phase named last, so a test can tell which
// step of a walk blocked the window.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>

class StallWatchdog : public QObject {
  public:
    static constexpr int tickMs = 10;

    // Starts watching at once, in the phase "start"; watching ends with the object.
    StallWatchdog();

    // Books the stalls from now on to `name`.
    void setPhase(const QString& name);

    // The longest lateness of a tick so far, in milliseconds, and the phase it fell in.
    double longestStall() const { return longest_; }
    QString longestStallPhase() const { return longestPhase_; }
    // The longest lateness in each phase seen so far, in milliseconds.
    const std::map<QString, double>& longestByPhase() const { return byPhase_; }
    // One line for a log: the longest stall, its phase, and every phase's longest.
    QString summary() const;

  private:
    void tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTickNs_ = 0;
    QString phase_ = QStringLiteral("start");
    double longest_ = 0;
    QString longestPhase_;
    std::map<QString, double> byPhase_;
};
