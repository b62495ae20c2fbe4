/*
 * Measures audio and supplies the filters for it: peaks between samples, the share of low
 * frequencies, the length of a quiet end, and decibel conversion. The Biquad designs yield
 * normalised coefficients, which filter runs over the samples in place; lowEndShare filters a copy
 * and compares energies. truePeaks merges both channels into one peak per frame, using an
 * interpolation table that is built once and then kept.
 */
#include "Meters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace songs {

namespace {

constexpr double pi = 3.14159265358979323846;

// Coefficients of the three in-between phases (1/4, 2/4, 3/4) of a Hann-windowed sinc interpolator
// reaching `halfWidth` frames to each side.
constexpr int halfWidth = 8;
using Phase = std::array<float, 2 * halfWidth>;

std::array<Phase, 3> interpolationPhases() {
    std::array<Phase, 3> phases{};
    for (int p = 0; p < 3; ++p) {
        const double offset = (p + 1) / 4.0;
        for (int k = 0; k < 2 * halfWidth; ++k) {
            // The offset is a quarter, a half or three quarters, so t is never zero and the
            // division below is defined. It stays within ±7.75, inside the window. For the
            // half-way phase, k = 7 and k = 8 give 0.5 and -0.5, so both neighbours weigh the
            // same.
            const double t = offset - double(k - halfWidth + 1); // distance to frame i - halfWidth + 1 + k
            const double sinc = std::sin(pi * t) / (pi * t);
            const double window = 0.5 * (1.0 + std::cos(pi * t / halfWidth));
            phases[p][k] = float(sinc * window);
        }
    }
    return phases;
}

// `peaks` must already hold an entry for each sample. Values are only raised, so a second channel
// can be added to the first.
void addChannelPeaks(const std::vector<float>& samples, std::vector<float>& peaks) {
    static const std::array<Phase, 3> phases = interpolationPhases();
    const size_t frames = samples.size();
    // Frames beyond either end count as silence.
    auto at = [&](ptrdiff_t i) { return i < 0 || size_t(i) >= frames ? 0.0f : samples[size_t(i)]; };
    for (size_t i = 0; i < frames; ++i) {
        float peak = std::abs(samples[i]);
        // The window covers frames i - 7 to i + 8. Where it surely fits, the bounds checks of `at`
        // are skipped.
        const bool inside = i >= halfWidth && i + halfWidth < frames;
        for (const Phase& phase : phases) {
            float value = 0;
            const ptrdiff_t first = ptrdiff_t(i) - halfWidth + 1;
            if (inside)
                for (int k = 0; k < 2 * halfWidth; ++k)
                    value += phase[k] * samples[size_t(first + k)];
            else
                for (int k = 0; k < 2 * halfWidth; ++k)
                    value += phase[k] * at(first + k);
            peak = std::max(peak, std::abs(value));
        }
        peaks[i] = std::max(peaks[i], peak);
    }
}

double energy(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return sum;
}

} // namespace

// Coefficients are divided by a0, since process expects a leading feedback coefficient of 1. A
// constant signal passes with gain 1.
Biquad Biquad::lowPass(double hz, double q) {
    const double w = 2 * pi * hz / sampleRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    const double c = std::cos(w);
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The three b coefficients sum to zero, so a constant offset is removed entirely.
Biquad Biquad::highPass(double hz, double q) {
    const double w = 2 * pi * hz / sampleRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    const double c = std::cos(w);
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad Biquad::lowShelf(double hz, double gainDb) {
    // `a` is the square root of the shelf's amplitude gain: at -12 dB it is about 0.50, and the
    // lowest frequencies are scaled by a * a, about 0.25. At 0 dB the section changes nothing.
    const double a = std::pow(10.0, gainDb / 40), w = 2 * pi * hz / sampleRate, c = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0), root = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) + (a - 1) * c + root;
    return {a * ((a + 1) - (a - 1) * c + root) / a0, 2 * a * ((a - 1) - (a + 1) * c) / a0,
            a * ((a + 1) - (a - 1) * c - root) / a0, -2 * ((a - 1) + (a + 1) * c) / a0,
            ((a + 1) + (a - 1) * c - root) / a0};
}

void filter(StereoAudio& audio, const std::vector<Biquad>& sections) {
    for (std::vector<float>* channel : {&audio.left, &audio.right}) {
        // A fresh copy for each channel starts with the caller's filter state, so the left
        // channel's history does not leak into the right.
        std::vector<Biquad> state = sections;
        for (float& sample : *channel)
            for (Biquad& section : state)
                sample = section.process(sample);
    }
}

// Both channels write into one vector sized from frames(), so they must be equally long.
std::vector<float> truePeaks(const StereoAudio& audio) {
    std::vector<float> peaks(audio.frames(), 0.0f);
    addChannelPeaks(audio.left, peaks);
    addChannelPeaks(audio.right, peaks);
    return peaks;
}

double truePeak(const StereoAudio& audio) {
    const std::vector<float> peaks = truePeaks(audio);
    return peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}

double lowEndShare(const StereoAudio& audio, double hz) {
    const double total = energy(audio.left) + energy(audio.right);
    // Silence would otherwise divide zero by zero.
    if (total <= 0) return 0;
    StereoAudio low = audio;
    // Fourth-order Butterworth: two sections with the Q of its pole pairs.
    filter(low, {Biquad::lowPass(hz, 0.5412), Biquad::lowPass(hz, 1.3066)});
    return (energy(low.left) + energy(low.right)) / total;
}

double trailingQuietSeconds(const StereoAudio& audio, double decibels) {
    const float threshold = float(decibelsToGain(decibels));
    size_t end = audio.frames();
    // Both channels must be quiet, and a sample exactly at the threshold counts as quiet. If
    // nothing is louder, the result is the whole length.
    while (end > 0 && std::abs(audio.left[end - 1]) <= threshold &&
           std::abs(audio.right[end - 1]) <= threshold)
        --end;
    return double(audio.frames() - end) / sampleRate;
}

double decibelsToGain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

double gainToDecibels(double gain) {
    // The floor turns a gain of zero into -180 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(gain, 1e-9));
}

} // namespace songs
