#pragma once
// Rational media time: an int64 value over an int32 timescale, as movie files
// store it. Comparison and arithmetic are exact across timescales.
#include <compare>
#include <cstdint>
#include <string>

class MediaTime {
  public:
    // Invalid time (the default).
    MediaTime() = default;
    MediaTime(int64_t value, int32_t timescale);

    // seconds × timescale, rounded to the nearest unit.
    static MediaTime fromSeconds(double seconds, int32_t preferredTimescale);
    static MediaTime zero() { return MediaTime(0, 1); }
    static MediaTime invalid() { return MediaTime(); }
    static MediaTime positiveInfinity();

    bool isValid() const { return flags_ & Valid; }
    bool isIndefinite() const { return flags_ & PositiveInfinity; }
    bool isNumeric() const { return isValid() && !isIndefinite(); }

    int64_t value() const { return value_; }
    int32_t timescale() const { return timescale_; }
    double seconds() const;

    // The same instant on another timescale, rounded to the nearest unit.
    MediaTime convertScale(int32_t timescale) const;

    // Invalid operands give an invalid result; an indefinite operand gives indefinite.
    friend MediaTime operator+(const MediaTime& a, const MediaTime& b);
    friend MediaTime operator-(const MediaTime& a, const MediaTime& b);
    MediaTime operator*(int64_t factor) const;

    // Total order: invalid < numeric times < indefinite.
    friend std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b);
    friend bool operator==(const MediaTime& a, const MediaTime& b) { return (a <=> b) == 0; }

    std::string toString() const;

  private:
    enum Flag : uint8_t { Valid = 1, PositiveInfinity = 2 };
    int64_t value_ = 0;
    int32_t timescale_ = 0;
    uint8_t flags_ = 0;
};

// A start time and a duration.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    MediaTime end() const { return start + duration; }
    bool isValid() const {
        return start.isNumeric() && duration.isNumeric() && duration >= MediaTime::zero();
    }
    bool containsTime(const MediaTime& t) const { return t >= start && t < end(); }
    friend bool operator==(const MediaTimeRange&, const MediaTimeRange&) = default;
};
