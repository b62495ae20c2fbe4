#pragma once
// Bounds the memory that photo decodes take together. Each decode holds a
// share of the budget sized to the bitmaps it makes, for as long as it runs;
// when the budget is spent, further decodes wait. A decode larger than the
// whole budget waits for all of it and then runs alone.
#include <QtGlobal>

namespace DecodeBudget {
// Room for three 24-megapixel photos decoded at full size with one copy each
// (3 × 192 MB), so fifteen of them never need more than this together.
constexpr qint64 totalBytes = 600'000'000;

class Share {
  public:
    explicit Share(qint64 bytes); // waits until the budget has room
    ~Share();
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

  private:
    qint64 bytes_;
};

// The most that was held at once since the last reset.
struct Peak {
    int shares = 0;
    qint64 bytes = 0;
};
Peak peak();
void resetPeak();
} // namespace DecodeBudget
