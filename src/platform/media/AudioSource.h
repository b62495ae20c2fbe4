#pragma once
// A stream of sound in the engine's working format: 48 kHz stereo float,
// one plane per channel.
#include <QString>

class AudioSource {
  public:
    static constexpr int sampleRate = 48000;

    virtual ~AudioSource() = default;
    // Writes up to `count` sample frames to left and right and returns how many
    // it wrote; 0 means the stream has ended (or failed: see error()).
    virtual int read(float* left, float* right, int count) = 0;
    // Empty unless reading failed.
    virtual QString error() const { return {}; }
};
