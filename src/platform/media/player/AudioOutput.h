#pragma once
// Where a player's sound goes: the default audio device, or nowhere when the
// machine has none or runs headless (WISHREEL_HEADLESS=1).
struct mpv_handle;

namespace audio_output {
// Sets mpv's audio output options; call before mpv_initialize.
void configure(mpv_handle* mpv);
} // namespace audio_output
