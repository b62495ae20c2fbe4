/*
 * Reads and advances a stored save counter whose value decides whether a rating prompt is
 * requested.
 */
#include "RatingPrompt.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace RatingPrompt {
void check() {
    const auto count = UserDefaults::integerForKey(counterKey);
    if (!count) {
        UserDefaults::setInteger(counterKey, 1);
        return;
    }
    const qint64 n = *count;
    // Counts 1, 2, 4 and 6 request the prompt; 3, 5 and 7 only log the count.
    if (n == 1 || n == 2 || n % 2 == 0)
        Log::line("Rating prompt requested");
    else
        Log::line("App run count is : " + QString::number(n));
}

void countSave() {
    const auto count = UserDefaults::integerForKey(counterKey);
    UserDefaults::setInteger(counterKey, count ? *count + 1 : 1);
}
} // namespace RatingPrompt
