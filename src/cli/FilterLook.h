#pragma once
// The colour looks of the command line, numbered as the editor's filter strip:
// look N (1 … lookCount) is the bundle's lookup image "BD<N+1>".
#include "platform/foundation/Result.h"
#include "platform/media/LookupFilter.h"

#include <QString>

namespace cli {

constexpr int lookCount = 31;

// The look a command-line value names, or why it names none.
Result<LookupFilter> lookNumbered(const QString& value);

} // namespace cli
