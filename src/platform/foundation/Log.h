#pragma once
// The debug console: one line per call on standard output.
#include <QString>

namespace Log {
void line(const QString& text);
// Captures lines instead of printing them while set (tests read what was logged).
using Sink = void (*)(const QString&);
void setSink(Sink sink);
} // namespace Log
