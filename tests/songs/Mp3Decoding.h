#pragma once

#include <optional>
#include <string>
#include <vector>

// What the tests need to know of a decoded song.
struct DecodedSong {
    std::string codec; // FFmpeg's name of the audio codec
    double seconds = 0;
    double peak = 0;                  // largest sample magnitude, 1.0 = full scale
    double truePeak = 0;              // the same, 4× oversampled
    double rms = 0;                   // over the whole song
    double quietEndSeconds = 0;       // time below −50 dBFS at the end
    double lowEndShare = 0;           // share of the energy below 120 Hz
    std::vector<double> rmsPerSecond; // a cheap fingerprint of the music
};

// Decodes an audio file with the FFmpeg libraries and measures it; nothing when it is not decodable
// audio.
std::optional<DecodedSong> decodeSong(const std::string& path);
