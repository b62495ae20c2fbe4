#include "platform/media/player/AudioOutput.h"

#include <QByteArray>
#include <mpv/client.h>

namespace audio_output {

void configure(mpv_handle* mpv) {
    if (qgetenv("WISHREEL_HEADLESS") == "1") {
        mpv_set_option_string(mpv, "ao", "null");
        return;
    }
    // mpv probes the usual drivers (PipeWire, PulseAudio, ALSA …) in order; when none
    // opens, it plays on with the null output instead of dropping the audio clock.
    mpv_set_option_string(mpv, "audio-fallback-to-null", "yes");
}

} // namespace audio_output
