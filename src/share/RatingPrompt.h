#pragma once
// Paces the rating prompt with the save counter "APP_OPENED_COUNT" in the user
// defaults. This platform has no store: a requested prompt is logged.
#include <QString>

namespace RatingPrompt {
inline const QString counterKey = "APP_OPENED_COUNT";

// On loading the share screen: stores 1 when the counter is absent; asks for the
// prompt while it is 1, 2 or even; otherwise logs the count. Never changes a stored count.
void check();
// On every save: the counter goes up by one (absent: it becomes 1).
void countSave();
} // namespace RatingPrompt
