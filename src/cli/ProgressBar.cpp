#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace cli {

namespace {
// The percentage on screen; -1 while no bar is shown.
int shownPercent = -1;
} // namespace

// Redraws only when the whole percentage changes, so jobs that report every
// frame do not flood the terminal.
void showProgress(double fraction) {
    constexpr int width = 40;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const int percent = int(clamped * 100);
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
    std::fputc('\n', stderr);
}

} // namespace cli
