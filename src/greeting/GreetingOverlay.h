#pragma once
// The greeting's still decorations drawn as one transparent picture of a given size.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QImage>
#include <QSize>

namespace GreetingOverlay {
// The frame stretched over the whole picture; fails naming a frame missing from the bundle.
Result<QImage> draw(const Greeting& greeting, QSize size);
} // namespace GreetingOverlay
