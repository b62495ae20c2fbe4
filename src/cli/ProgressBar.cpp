#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace cli {

namespace {
bool shown = true;
// The percentage last written; -1 while nothing of this job is.
int shownPercent = -1;

bool onTerminal() {
    static const bool terminal = isatty(fileno(stderr)) == 1;
    return terminal;
}
} // namespace

void setProgressShown(bool show) {
    shown = show;
}

// Writes only when the whole percentage changes (on a terminal) or passes a
// tenth (elsewhere), so jobs that report every frame flood nothing.
void showProgress(const QString& title, double fraction) {
    if (!shown) return;
    constexpr int width = 40;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const int percent = int(clamped * 100);
    if (!onTerminal()) {
        const int tenth = percent / 10 * 10;
        if (tenth == 0 || tenth <= shownPercent) return;
        shownPercent = tenth;
        std::fprintf(stderr, "%s: %d%%\n", title.toUtf8().constData(), tenth);
        std::fflush(stderr);
        return;
    }
    if (percent == shownPercent) return;
    shownPercent = percent;
    const int filled = int(clamped * width);
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(width - filled, ' ').c_str(), percent);
    std::fflush(stderr);
}

void endProgress() {
    if (shownPercent < 0) return;
    shownPercent = -1;
    if (onTerminal()) std::fputc('\n', stderr);
}

} // namespace cli
