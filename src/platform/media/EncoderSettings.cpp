/*
 * Starts from the header's defaults; the audio-only preset drops video and raises the sound's bit
 * rate.
 */
#include "platform/media/EncoderSettings.h"

EncoderSettings EncoderSettings::forPreset(ExportPreset preset) {
    EncoderSettings settings;
    if (preset == ExportPreset::AppleM4A) {
        settings.video = false;
        settings.audioBitRate = 256000;
    }
    return settings;
}
