#include "Mastering.h"

#include "Meters.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace songs {

namespace {

// Even in decibels over the last seconds, as a release dies away, and gently (8 dB a second): the
// end is cut where the fade meets the silence level, so a steeper fade would leave the second before
// that cut loud.
void fadeOut(StereoAudio& audio) {
    constexpr double seconds = 6.0, depthDb = -48.0;
    const size_t length = std::min(audio.frames(), size_t(seconds * sampleRate));
    for (size_t i = 0; i < length; ++i) {
        const size_t frame = audio.frames() - length + i;
        const float ramp = float(decibelsToGain(depthDb * double(i) / double(length)));
        audio.left[frame] *= ramp, audio.right[frame] *= ramp;
    }
}

// Most of the energy below 120 Hz each style may keep.
double lowEndLimit(LowEnd lowEnd) {
    switch (lowEnd) {
    case LowEnd::Light:
        return 0.10;
    case LowEnd::Warm:
        return 0.18;
    case LowEnd::Full:
        return 0.22;
    }
    return 0.18;
}

// Rumble out, then the gentlest shelf (in 1.5 dB steps) that brings the share of the energy below
// 120 Hz within the style's limit. The shelf's corner sits a little higher, so that it also reaches
// the bass notes just under 120 Hz.
void shapeLowEnd(StereoAudio& audio, LowEnd lowEnd) {
    filter(audio, {Biquad::highPass(30, 0.7071)});
    const double limit = lowEndLimit(lowEnd);
    constexpr double corner = 140, deepest = -24;
    double cut = 0;
    for (StereoAudio trial = audio; lowEndShare(trial, 120) > limit && cut > deepest;) {
        cut -= 1.5;
        trial = audio;
        filter(trial, {Biquad::lowShelf(corner, cut)});
    }
    if (cut < 0) filter(audio, {Biquad::lowShelf(corner, cut)});
}

// Cuts the end a quarter second after the last sample above the silence level, fading the last
// 0.3 s so that the cut is not heard.
void trimSilentEnd(StereoAudio& audio) {
    const double quiet = trailingQuietSeconds(audio, silenceDb);
    const size_t keep = size_t(std::max(0.0, quiet - 0.25) * sampleRate);
    audio.left.resize(audio.frames() - keep);
    audio.right.resize(audio.frames() - keep);
    const size_t fade = std::min(audio.frames(), size_t(0.3 * sampleRate));
    for (size_t i = 0; i < fade; ++i) {
        const size_t frame = audio.frames() - fade + i;
        const float ramp = float(fade - i) / float(fade);
        audio.left[frame] *= ramp, audio.right[frame] *= ramp;
    }
}

// Mean power of the 400 ms blocks that are no more than 20 dB below the loudest part.
double gatedLoudnessDb(const StereoAudio& audio) {
    const size_t block = sampleRate * 4 / 10;
    std::vector<double> powers;
    for (size_t start = 0; start + block <= audio.frames(); start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i)
            sum += 0.5 * (double(audio.left[i]) * audio.left[i] + double(audio.right[i]) * audio.right[i]);
        powers.push_back(sum / double(block));
    }
    if (powers.empty()) return -120.0;
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    int count = 0;
    for (double power : powers)
        if (power > loudest * 0.01) sum += power, ++count;
    return 10.0 * std::log10(std::max(sum / count, 1e-12));
}

// Gain per frame that keeps every peak under the ceiling: the smallest gain needed within the
// look-ahead window, released slowly, then smoothed by a moving average as long as the window so
// that the gain is already down when the peak arrives and never jumps.
std::vector<float> limiterGain(const StereoAudio& audio, float ceiling) {
    const size_t frames = audio.frames(), window = sampleRate / 200; // 5 ms
    std::vector<float> needed = truePeaks(audio);
    for (float& peak : needed)
        peak = peak > ceiling ? ceiling / peak : 1.0f;
    std::vector<float> held(frames);
    std::deque<size_t> minima; // indices of increasing `needed` values inside [i, i + window)
    for (size_t i = frames + window; i-- > 0;) {
        if (i < frames) {
            while (!minima.empty() && needed[minima.back()] >= needed[i])
                minima.pop_back();
            minima.push_back(i);
        }
        while (!minima.empty() && minima.front() >= i + window)
            minima.pop_front();
        if (i < frames) held[i] = needed[minima.front()];
    }
    const float release = 1.0f - std::exp(-1.0f / (0.15f * sampleRate));
    float gain = 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        gain = std::min(held[i], gain + (1.0f - gain) * release);
        held[i] = gain;
    }
    std::vector<float> smooth(frames);
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= window) sum -= held[i - window];
        smooth[i] = float(sum / double(std::min(i + 1, window)));
    }
    return smooth;
}

} // namespace

void master(StereoAudio& audio, LowEnd lowEnd) {
    shapeLowEnd(audio, lowEnd);
    const float gain = float(decibelsToGain(targetLoudnessDb - gatedLoudnessDb(audio)));
    for (size_t i = 0; i < audio.frames(); ++i)
        audio.left[i] *= gain, audio.right[i] *= gain;

    const std::vector<float> limit = limiterGain(audio, float(decibelsToGain(peakCeilingDb)));
    for (size_t i = 0; i < audio.frames(); ++i)
        audio.left[i] *= limit[i], audio.right[i] *= limit[i];

    const size_t fadeIn = sampleRate / 100;
    for (size_t i = 0; i < std::min(fadeIn, audio.frames()); ++i) {
        const float ramp = float(i) / float(fadeIn);
        audio.left[i] *= ramp, audio.right[i] *= ramp;
    }
    // The fade-out runs over the last seconds of the music, not over the silence after it: the
    // silence goes first, and what the fade takes below the silence level goes after it.
    trimSilentEnd(audio);
    fadeOut(audio);
    trimSilentEnd(audio);
}

} // namespace songs
