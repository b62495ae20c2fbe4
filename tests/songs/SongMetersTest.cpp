// The meters the composer masters with and the song tests measure with: true peak, low-end share,
// quiet end, and the filters under them.

#include "Meters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// Both channels carry the same samples. The frame count is rounded down, so 0.5 s is half of
// sampleRate frames.
songs::StereoAudio sine(double hz, double amplitude, double seconds, double phase = 0) {
    songs::StereoAudio audio;
    for (size_t i = 0; i < size_t(seconds * songs::sampleRate); ++i) {
        const float sample = float(amplitude * std::sin(2 * pi * hz * double(i) / songs::sampleRate + phase));
        audio.left.push_back(sample);
        audio.right.push_back(sample);
    }
    return audio;
}

// The first signal is taken by value and returned changed. The second must be at least as long,
// since the loop runs over the first one's frames.
songs::StereoAudio mixed(songs::StereoAudio a, const songs::StereoAudio& b) {
    for (size_t i = 0; i < a.frames(); ++i)
        a.left[i] += b.left[i], a.right[i] += b.right[i];
    return a;
}

// Needs at least one sample: the sum is divided by their number.
double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return std::sqrt(sum / double(samples.size()));
}

TEST(SongMeters, TruePeakFindsWhatLiesBetweenTheSamples) {
    // A quarter of the sample rate at 45°: every sample sits at 0.707, the wave between them at 1.
    const songs::StereoAudio between = sine(songs::sampleRate / 4.0, 1.0, 0.5, pi / 4);
    // At a quarter of the sample rate each sample moves on by 90°, so from 45° the values are only
    // ever ±sin 45° = ±0.7071.
    EXPECT_NEAR(*std::max_element(between.left.begin(), between.left.end()), 0.7071, 0.001);
    EXPECT_NEAR(songs::truePeak(between), 1.0, 0.02);
    // A slow wave has its peak on the samples.
    EXPECT_NEAR(songs::truePeak(sine(1000, 0.5, 0.5)), 0.5, 0.005);
    // A peak on one channel counts.
    songs::StereoAudio oneSided = sine(1000, 0.1, 0.5);
    // A single negative sample on the right channel checks that the sign is ignored and both
    // channels are read. Interpolation around such a spike may read a little high, hence the wide
    // tolerance, but the result may not fall below the sample itself.
    oneSided.right[1000] = -0.9f;
    EXPECT_NEAR(songs::truePeak(oneSided), 0.9, 0.1);
    EXPECT_GE(songs::truePeak(oneSided), 0.899);
}

TEST(SongMeters, LowEndShareIsTheEnergyBelowTheCorner) {
    struct Case {
        const char* what;
        songs::StereoAudio audio;
        double least, most;
    };
    // Sines of equal amplitude carry equal power, so the mix must come out near one half. Silence
    // has no energy to divide by and must still give exactly 0.
    const std::vector<Case> cases{
        {"a 50 Hz bass", sine(50, 0.5, 2), 0.9, 1.0},
        {"a 1 kHz tone", sine(1000, 0.5, 2), 0.0, 0.01},
        {"both at equal power", mixed(sine(50, 0.5, 2), sine(1000, 0.5, 2)), 0.45, 0.55},
        {"silence", sine(50, 0.0, 2), 0.0, 0.0},
    };
    for (const Case& test : cases) {
        const double share = songs::lowEndShare(test.audio, 120);
        EXPECT_GE(share, test.least) << test.what;
        EXPECT_LE(share, test.most) << test.what;
    }
}

TEST(SongMeters, LowShelfTurnsDownOnlyTheBass) {
    // 30 Hz lies two octaves below the 120 Hz corner and takes the full −6 dB; 2000 Hz lies far
    // above it and must stay as it was.
    for (const auto& [hz, expectedDb] : std::vector<std::pair<double, double>>{{30, -6}, {2000, 0}}) {
        songs::StereoAudio audio = sine(hz, 0.5, 2);
        const double before = rms(audio.left);
        songs::filter(audio, {songs::Biquad::lowShelf(120, -6)});
        EXPECT_NEAR(songs::gainToDecibels(rms(audio.left) / before), expectedDb, 0.5) << hz << " Hz";
    }
}

TEST(SongMeters, QuietEndIsTimedFromTheLastLoudSample) {
    songs::StereoAudio audio = sine(440, 0.5, 1.5);
    // The tail starts at one second of 1.5, so 0.5 s counts as quiet at −50 dBFS. Against −60 dBFS
    // the same tail is loud up to the last sample, which gives 0.
    for (size_t i = songs::sampleRate; i < audio.frames(); ++i)
        audio.left[i] = audio.right[i] = (i % 2 ? 0.002f : -0.002f); // −54 dBFS
    EXPECT_NEAR(songs::trailingQuietSeconds(audio, -50), 0.5, 0.001);
    EXPECT_NEAR(songs::trailingQuietSeconds(audio, -60), 0.0, 0.001);
    // With no loud sample at all, the whole length counts as quiet.
    EXPECT_EQ(songs::trailingQuietSeconds(sine(440, 0, 1), -50), 1.0);
}

} // namespace
