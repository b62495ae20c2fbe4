#pragma once
// The colour looks and the glitter of the command line, numbered as the editor's
// strips: look N (1 … lookCount) is the bundle's lookup image "BD<N+1>", glitter
// N (1 … glitterCount) its picture "glitter<N>".
#include "platform/foundation/Result.h"
#include "platform/media/LookupFilter.h"

#include <QString>

namespace cli {

constexpr int lookCount = 31;
constexpr int glitterCount = 16;

// The name of the look a command-line value numbers, or why it numbers none.
Result<QString> lookName(const QString& value);
// The look a command-line value names, or why it names none.
Result<LookupFilter> lookNumbered(const QString& value);
// The name of the glitter a command-line value numbers, or why it numbers none.
Result<QString> glitterName(const QString& value);

} // namespace cli
