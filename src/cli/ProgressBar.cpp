#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace cli {

void showProgress(double fraction) {
    constexpr int width = 40;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const int filled = int(clamped * width);
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(width - filled, ' ').c_str(), int(clamped * 100));
    std::fflush(stderr);
}

void endProgress() {
    std::fputc('\n', stderr);
}

} // namespace cli
