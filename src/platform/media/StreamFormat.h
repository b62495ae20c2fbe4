#pragma once
// How a file's pictures and sound are encoded and laid out, as a browser or a
// phone sees them before it starts playing: codec, profile and level, colour
// tags, sound format, and whether the index comes ahead of the media.
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <QString>
#include <map>

struct StreamFormat {
    QString codec;   // FFmpeg's short name: "h264", "aac"
    QString profile; // "High", "LC"; empty when the codec has none
    int level = 0;   // × 10 (40 is level 4.0); 0 when the codec has none
    // Pictures only (empty for sound): FFmpeg's names, e.g. "yuv420p", "bt709", "tv" (limited range).
    QString pixelFormat, colorPrimaries, colorTransfer, colorMatrix, colorRange;
    int sampleRate = 0; // sound only
    int channels = 0;
};

struct FileFormat {
    // The top-level index box ("moov") comes before the media box ("mdat"): the
    // file plays while it loads.
    bool indexAtFront = false;
    std::map<int, StreamFormat> streams; // by stream index
};

Result<FileFormat> readFileFormat(const Url& url);
