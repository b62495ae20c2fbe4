#pragma once
// Every encoder parameter of the engine, in one place. Movies are made to start
// playing in a browser and on a phone before they have fully loaded: H.264 High
// (yuv420p) at a level phones accept, tagged BT.709 (primaries, transfer and
// matrix) in limited range, AAC-LC sound at 48 kHz stereo, and the index (moov)
// ahead of the media. Audio-only files are AAC-LC.
#include <cstdint>
#include <string>

enum class ExportPreset { HighestQuality, AppleM4A };

struct EncoderSettings {
    bool video = true; // false: audio only (M4A)
    int crf = 18;      // x264 constant rate factor
    // Set: the pictures are encoded at this average bit rate in two passes instead of at `crf`.
    // Pass 1 writes its statistics to `passStatistics` (its movie is thrown away); pass 2 reads them.
    int64_t averageVideoBitRate = 0;
    int pass = 1;
    std::string passStatistics;
    const char* x264Preset = "veryfast";
    const char* profile = "high";
    // The bit rate never goes past what High profile allows at level 4.0 (20 Mb/s × 1.25,
    // buffer 25 Mb × 1.25), so the level follows the picture size and rate alone:
    // 1080 × 1080 and 1920 × 1080 at 30 fps stay at 4.0 or below, 1080p at 60 fps at 4.2.
    int64_t maxVideoBitRate = 25'000'000; // bits per second
    int videoBufferSize = 31'250'000;     // bits
    int audioSampleRate = 48000;          // every source is resampled to this
    int audioChannels = 2;                // stereo, whatever the source
    int64_t audioBitRate = 192000;        // AAC bits per second

    static EncoderSettings forPreset(ExportPreset preset);
};
