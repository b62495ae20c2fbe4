#pragma once

#include "Audio.h"
#include "Score.h"

#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_sfont_t fluid_sfont_t;

namespace songs {

// Renders scores through FluidSynth with the General MIDI sound font, without any audio device.
// One instance per thread. The sound font is loaded once; every song gets a fresh synthesiser that
// shares it, because effects such as the reverb keep running state that no reset clears, and a song
// must sound the same whichever songs were rendered before it.
class Synthesizer {
  public:
    explicit Synthesizer(const std::string& soundFontPath);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // The score's audio followed by `tailSeconds` in which the last chord rings out.
    StereoAudio render(const Score& score, double tailSeconds);

  private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* library_ = nullptr; // owns the loaded sound font
    fluid_sfont_t* soundFont_ = nullptr;
};

} // namespace songs
