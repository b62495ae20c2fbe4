/*
 * Sends each line to the installed sink, or else to standard output under a lock that keeps text
 * and newline together.
 */
#include "Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
std::mutex logMutex;
std::atomic<Log::Sink> currentSink{nullptr};
} // namespace

namespace Log {
void line(const QString& text) {
    // Loaded once, so a concurrent setSink cannot change it between test and call.
    if (Sink sink = currentSink.load()) {
        sink(text);
        return;
    }
    QByteArray utf8 = text.toUtf8();
    std::lock_guard lock(logMutex);
    std::fwrite(utf8.constData(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setSink(Sink sink) {
    currentSink.store(sink);
}
} // namespace Log
