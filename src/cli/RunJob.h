#pragma once
// Runs one media job for a command: starts it, shows its progress on standard
// error and waits for it; Ctrl+C cancels it.
#include "platform/foundation/MediaJob.h"

#include <functional>

namespace cli {

// `start` starts the job and returns it, or the reason it cannot start (bad
// input, exit code 2). Returns the command's exit code: 0 when the job
// completed, 1 when it failed or was cancelled (with the reason on standard error).
int runJob(const std::function<Result<MediaJob*>()>& start);

} // namespace cli
