#pragma once

#include "Audio.h"

#include <vector>

namespace songs {

// A second-order filter section (transposed direct form II) with the usual audio designs.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    static Biquad lowPass(double hz, double q);
    static Biquad highPass(double hz, double q);
    static Biquad lowShelf(double hz, double gainDb); // shelf slope 1

    float process(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};

// Runs a cascade of sections over both channels, each channel with its own state.
void filter(StereoAudio& audio, const std::vector<Biquad>& sections);

// Peak magnitude of each frame over both channels, including the three points that 4× oversampling
// finds between it and the next frame: what a converter's reconstruction filter actually reaches.
std::vector<float> truePeaks(const StereoAudio& audio);
double truePeak(const StereoAudio& audio);

// Share of the energy (0 … 1) below `hz`, measured through a fourth-order low-pass.
double lowEndShare(const StereoAudio& audio, double hz);

// Seconds from the last sample louder than `decibels` (dBFS) to the end.
double trailingQuietSeconds(const StereoAudio& audio, double decibels);

double decibelsToGain(double decibels);
double gainToDecibels(double gain);

} // namespace songs
