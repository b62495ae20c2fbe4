#pragma once

#include "Audio.h"

#include <optional>
#include <string>

namespace songs {

struct DecodedAudio {
    std::string codec; // FFmpeg's name of the audio codec
    int sampleRate = 0;
    StereoAudio audio; // a mono file comes out on both channels
};

// Decodes the first audio stream of a file (planar float decoders only, as MP3 is); nothing when the
// file is not decodable audio.
std::optional<DecodedAudio> readAudioFile(const std::string& path);

} // namespace songs
