#pragma once
// Whether the desktop has an application registered for a URL scheme (the role
// of asking the system whether a URL such as "fb://" can be opened). The
// desktop's MIME database is asked once per scheme, by a process that runs
// beside the event loop, and its answer is kept for the life of the process.
#include <QString>
#include <functional>

namespace SchemeHandlers {
// Calls `answer` with whether `url` can be opened; `url` is a scheme URL such as
// "instagram://app" and only its scheme counts. The answer comes at once when
// it is known, otherwise from the event loop when the look-up ends. GUI thread
// only.
void canOpenURL(const QString& url, std::function<void(bool canOpen)> answer);
} // namespace SchemeHandlers
