#pragma once

#include "Audio.h"

#include <string>

namespace songs {

// Encodes stereo audio to an MP3 file (44.1 kHz, 192 kb/s, libmp3lame) with the title as its only tag.
// The output is bit-exact: the same audio always gives the same bytes. The file is written under a
// temporary name and renamed into place, so a song is never left half-written.
void writeMp3(const StereoAudio& audio, const std::string& title, const std::string& path);

} // namespace songs
