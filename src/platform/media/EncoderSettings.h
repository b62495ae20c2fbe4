#pragma once
// Every encoder parameter of the engine, in one place. Movies are H.264
// (High profile, yuv420p) with AAC sound; audio-only files are AAC.
#include <cstdint>

enum class ExportPreset { HighestQuality, AppleM4A };

struct EncoderSettings {
    bool video = true; // false: audio only (M4A)
    int crf = 18;      // x264 constant rate factor
    const char* x264Preset = "veryfast";
    const char* profile = "high";
    int audioSampleRate = 48000;   // every source is resampled to this
    int audioChannels = 2;         // stereo, whatever the source
    int64_t audioBitRate = 192000; // AAC bits per second

    static EncoderSettings forPreset(ExportPreset preset);
};
