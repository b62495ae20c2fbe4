#pragma once
// The run's temporary folder, where commands with several steps keep the
// movies between them.
#include "platform/foundation/Result.h"

#include <QString>

namespace cli {
// The folder (ending with '/'), or why none can be made.
Result<QString> temporaryFolder();
} // namespace cli
