/*
 * Turns an audio file into one set of measurements. A single pass over the samples gathers peak,
 * overall rms and the per-second levels; the Meters functions then work out true peak, quiet end
 * and low-end share from the same audio. A file that cannot be read, or a sample rate of zero or
 * less, gives nothing.
 */
#include "Mp3Decoding.h"

#include "AudioFile.h"
#include "Meters.h"

#include <algorithm>
#include <cmath>

std::optional<DecodedSong> decodeSong(const std::string& path) {
    const std::optional<songs::DecodedAudio> decoded = songs::readAudioFile(path);
    if (!decoded || decoded->sampleRate <= 0) return std::nullopt;
    const songs::StereoAudio& audio = decoded->audio;
    const size_t rate = size_t(decoded->sampleRate);

    DecodedSong song;
    song.codec = decoded->codec;
    song.seconds = double(audio.frames()) / double(rate);
    double total = 0, second = 0;
    for (size_t i = 0; i < audio.frames(); ++i) {
        const double left = audio.left[i], right = audio.right[i];
        song.peak = std::max({song.peak, std::abs(left), std::abs(right)});
        const double power = (left * left + right * right) / 2;
        total += power;
        second += power;
        // Only full seconds are stored: 2.5 s of audio gives two entries, while the last half
        // second still counts in peak and rms.
        if ((i + 1) % rate == 0) {
            song.rmsPerSecond.push_back(std::sqrt(second / double(rate)));
            second = 0;
        }
    }
    song.rms = audio.frames() ? std::sqrt(total / double(audio.frames())) : 0;
    song.truePeak = songs::truePeak(audio);
    song.quietEndSeconds = songs::trailingQuietSeconds(audio, -50.0);
    song.lowEndShare = songs::lowEndShare(audio, 120.0);
    return song;
}
