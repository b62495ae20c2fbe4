#pragma once

#include "Audio.h"
#include "Score.h"

#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace songs {

// Renders scores through FluidSynth with the General MIDI sound font, without any audio device.
// One instance per thread; the sound font is loaded once and the synthesiser is reset between songs,
// so a song sounds the same whichever songs were rendered before it.
class Synthesizer {
  public:
    explicit Synthesizer(const std::string& soundFontPath);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // The score's audio followed by `tailSeconds` in which the last chord rings out.
    StereoAudio render(const Score& score, double tailSeconds);

  private:
    void reset(const Score& score);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFont_ = -1;
};

} // namespace songs
