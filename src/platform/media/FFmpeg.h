#pragma once
// The engine's FFmpeg helpers that speak Qt: error text, opening files and
// decoders with a reason when they cannot be opened, and images libswscale
// writes into. The owners themselves are in FFmpegOwners.h.
#include "platform/foundation/Result.h"
#include "platform/media/FFmpegOwners.h"

#include <QImage>
#include <QString>

namespace ffmpeg {

// Sound with more channels than any layout for people has (22.2 has 24), or a rate outside what
// recordings use (telephones 8 000, studios up to 768 000 samples a second), is refused: turning
// one sample a second into 48 000 would make gigabytes of a few kilobytes.
constexpr int maxAudioChannels = 64;
constexpr int minAudioSampleRate = 4'000;
constexpr int maxAudioSampleRate = 768'000;

// "what: FFmpeg's message".
QString errorText(const QString& what, int code);

// Keeps FFmpeg's own console output to fatal errors; the engine reports errors itself (called by every entry
// point).
void quietLogs();

// Opens a file and reads its stream information; fails when the file is missing or not media.
Result<InputPtr> openInput(const QString& path);

// Fails when the file ends before the last sample its index names for `stream`.
Done checkNotTruncated(AVFormatContext* input, const AVStream* stream, const QString& path);

// A file opened for reading one of its streams; the others are skipped.
struct StreamInput {
    InputPtr input;
    int stream = -1;
};
// Opens a file for reading one stream of `type` (−1: the first such stream). Fails
// when there is none or the file is cut short in it.
Result<StreamInput> openStreamInput(const QString& path, AVMediaType type, int streamIndex);

// A decoder for one stream, threaded where the codec allows.
Result<CodecPtr> openDecoder(const AVStream* stream);

// An image that libswscale may write into directly: rows aligned for its vector
// code, with room after the last row for the bytes it writes beyond the width.
// Null when memory runs out.
QImage makeScalerImage(int width, int height, QImage::Format format);

// Sets the YUV matrix used by a scaler that converts between RGB and YUV:
// BT.709 for pictures taller than 576 lines, else BT.601, unless the frame says.
void setYuvMatrix(SwsContext* sws, AVColorSpace space, int height, bool rgbToYuv);

} // namespace ffmpeg
