#include "PitchTracker.h"

#include "Meters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int decimation = 2;
constexpr double rate = double(songs::sampleRate) / decimation;
constexpr int window = int(rate * 0.040);
constexpr float clearPeriod = 0.2f; // normalised difference under which a period counts as found
constexpr float anyPeriod = 0.5f;   // above this nothing is periodic enough to call a pitch

} // namespace

PitchTracker::PitchTracker(const songs::StereoAudio& audio, double lowestHz, double highestHz)
    : shortestLag_(std::max(2, int(std::floor(rate / highestHz)))),
      longestLag_(int(std::ceil(rate / lowestHz))) {
    songs::StereoAudio band = audio;
    // Only the register is heard: the bass and the cymbals would blur the periods inside it.
    songs::filter(band,
                  {songs::Biquad::highPass(lowestHz * 0.7, 0.5412),
                   songs::Biquad::highPass(lowestHz * 0.7, 1.3066),
                   songs::Biquad::lowPass(rate * 0.4, 0.5412), songs::Biquad::lowPass(rate * 0.4, 1.3066)});
    mono_.reserve(band.frames() / decimation + 1);
    for (size_t i = 0; i < band.frames(); i += decimation)
        mono_.push_back(0.5f * (band.left[i] + band.right[i]));
}

std::optional<double> PitchTracker::pitchAt(double seconds) const {
    const size_t start = size_t(std::max(0.0, seconds * rate));
    if (start + size_t(window + longestLag_ + 1) >= mono_.size()) return std::nullopt;
    const float* x = mono_.data() + start;
    // Difference per lag, then normalised by its running mean so that short lags do not win by default.
    std::vector<float> normalised(size_t(longestLag_ + 2), 1.0f);
    double running = 0;
    for (int lag = 1; lag <= longestLag_ + 1; ++lag) {
        double difference = 0;
        for (int j = 0; j < window; ++j) {
            const float delta = x[j] - x[j + lag];
            difference += double(delta) * delta;
        }
        running += difference;
        normalised[size_t(lag)] = running > 0 ? float(difference * lag / running) : 1.0f;
    }
    int best = -1;
    for (int lag = shortestLag_; lag <= longestLag_ && best < 0; ++lag)
        if (normalised[size_t(lag)] < clearPeriod) {
            while (lag < longestLag_ && normalised[size_t(lag + 1)] < normalised[size_t(lag)])
                ++lag;
            best = lag;
        }
    if (best < 0) {
        best = shortestLag_;
        for (int lag = shortestLag_; lag <= longestLag_; ++lag)
            if (normalised[size_t(lag)] < normalised[size_t(best)]) best = lag;
        if (normalised[size_t(best)] > anyPeriod) return std::nullopt;
    }
    // A parabola through the minimum and its neighbours places the period between samples.
    const double before = normalised[size_t(best - 1)], at = normalised[size_t(best)],
                 after = normalised[size_t(best + 1)];
    const double curvature = before - 2 * at + after;
    const double shift = curvature > 0 ? 0.5 * (before - after) / curvature : 0.0;
    return rate / (best + std::clamp(shift, -0.5, 0.5));
}

int pitchClassOf(double hz) {
    const int key = int(std::lround(69 + 12 * std::log2(hz / 440.0)));
    return ((key % 12) + 12) % 12;
}

double frequencyOf(double key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}
