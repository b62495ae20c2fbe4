#pragma once
// Helpers for screen tests: run the main loop for a while or until something holds.
#include <QApplication>
#include <QElapsedTimer>
#include <functional>

inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done()) return true;
        if (t.elapsed() >= timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

inline void spinFor(int ms) {
    spinUntil([] { return false; }, ms);
}
