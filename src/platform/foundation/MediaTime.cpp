/*
 * Does the arithmetic of MediaTime in 128-bit integers, so that the product of a value and a
 * timescale cannot overflow, and clamps to int64 only when a result is stored. Sums bring both
 * operands to a common timescale first, while comparison multiplies crosswise and needs none.
 * Invalid and infinite times are sorted out by their flags before any division by the timescale.
 */
#include "MediaTime.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace {
using i128 = __int128;

// Rounds num/den to the nearest integer, halves away from zero.
i128 roundedDivide(i128 num, i128 den) {
    if (den < 0) num = -num, den = -den;
    i128 half = den / 2;
    // Integer division truncates toward zero, so half is added to the magnitude and the sign is
    // put back afterwards: -7/2 becomes -((7 + 1) / 2) = -4.
    return num >= 0 ? (num + half) / den : -((-num + half) / den);
}

int64_t clampToInt64(i128 v) {
    constexpr i128 lo = std::numeric_limits<int64_t>::min();
    constexpr i128 hi = std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v < lo ? lo : (v > hi ? hi : v));
}

// Timescale for a sum: the least common multiple when it fits, otherwise the larger one.
int32_t commonTimescale(int32_t a, int32_t b) {
    // Timescales 600 and 44100 give 88200, to which both convert without rounding; when the larger
    // one is taken instead, combine() rounds the other operand to its units.
    int64_t l = std::lcm<int64_t>(a, b);
    return l <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(l) : std::max(a, b);
}
} // namespace

MediaTime::MediaTime(int64_t value, int32_t timescale) : value_(value), timescale_(timescale) {
    // A timescale of zero or less makes the time invalid, which keeps it away from the divisions
    // below.
    flags_ = timescale > 0 ? Valid : 0;
}

MediaTime MediaTime::positiveInfinity() {
    MediaTime t(0, 1);
    t.flags_ |= PositiveInfinity;
    return t;
}

MediaTime MediaTime::fromSeconds(double seconds, int32_t preferredTimescale) {
    if (!std::isfinite(seconds) || preferredTimescale <= 0) return invalid();
    return MediaTime(static_cast<int64_t>(std::llround(seconds * preferredTimescale)), preferredTimescale);
}

double MediaTime::seconds() const {
    if (!isValid()) return std::numeric_limits<double>::quiet_NaN();
    if (isIndefinite()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(value_) / timescale_;
}

MediaTime MediaTime::convertScale(int32_t timescale) const {
    if (!isNumeric() || timescale <= 0) return *this;
    if (timescale == timescale_) return *this;
    return MediaTime(clampToInt64(roundedDivide(i128(value_) * timescale, timescale_)), timescale);
}

static MediaTime combine(const MediaTime& a, const MediaTime& b, int sign) {
    if (!a.isValid() || !b.isValid()) return MediaTime::invalid();
    if (a.isIndefinite() || b.isIndefinite()) return MediaTime::positiveInfinity();
    int32_t ts = commonTimescale(a.timescale(), b.timescale());
    i128 av = roundedDivide(i128(a.value()) * ts, a.timescale());
    i128 bv = roundedDivide(i128(b.value()) * ts, b.timescale());
    return MediaTime(clampToInt64(av + sign * bv), ts);
}

MediaTime operator+(const MediaTime& a, const MediaTime& b) {
    return combine(a, b, 1);
}
MediaTime operator-(const MediaTime& a, const MediaTime& b) {
    return combine(a, b, -1);
}

MediaTime MediaTime::operator*(int64_t factor) const {
    if (!isNumeric()) return *this;
    return MediaTime(clampToInt64(i128(value_) * factor), timescale_);
}

std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b) {
    auto rank = [](const MediaTime& t) { return !t.isValid() ? 0 : (t.isIndefinite() ? 2 : 1); };
    // Two invalid or two infinite times are equal whatever their values; only two numeric ones go
    // on, so 1/2 and 300/600 compare 600 with 600.
    if (rank(a) != rank(b) || rank(a) != 1) return rank(a) <=> rank(b);
    i128 lhs = i128(a.value()) * b.timescale();
    i128 rhs = i128(b.value()) * a.timescale();
    return lhs < rhs ? std::strong_ordering::less
                     : (lhs > rhs ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::string MediaTime::toString() const {
    if (!isValid()) return "invalid";
    if (isIndefinite()) return "+inf";
    return std::to_string(value_) + "/" + std::to_string(timescale_);
}
