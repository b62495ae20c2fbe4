#include "platform/media/player/AudioOutput.h"

#include <QByteArray>
#include <QFileInfo>
#include <mpv/client.h>

namespace {

// A sound server socket or an ALSA device node; without either no driver can open.
bool machineHasAudioOutput() {
    if (!qgetenv("PULSE_SERVER").isEmpty() || QFileInfo::exists(QStringLiteral("/dev/snd"))) return true;
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native")) ||
                                  QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")));
}

} // namespace

namespace audio_output {

void configure(mpv_handle* mpv) {
    if (qgetenv("WISHREEL_HEADLESS") == "1" || !machineHasAudioOutput()) {
        mpv_set_option_string(mpv, "ao", "null");
        return;
    }
    // mpv probes the usual drivers (PipeWire, PulseAudio, ALSA …) in order; when none
    // opens after all, it plays on through the null output and keeps the clock running.
    mpv_set_option_string(mpv, "audio-fallback-to-null", "yes");
}

} // namespace audio_output
