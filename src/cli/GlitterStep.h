#pragma once
// The glitter of the command line: glitter N (1 … glitterCount) is the bundle's
// picture "glitter<N>", laid over the whole movie as the editor lays it.
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <QImage>
#include <QString>

namespace cli {

constexpr int glitterCount = 16;

// The glitter picture a command-line value names, or why it names none.
Result<QImage> glitterNumbered(const QString& value);

// Lays `glitter` over `movie` and writes the result to `output` (replaced when it
// exists). Returns the command's exit code.
int layGlitter(const Url& movie, const QImage& glitter, const QString& output);

} // namespace cli
