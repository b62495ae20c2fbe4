#pragma once
// Owners for the FFmpeg objects the engine uses, and error text.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QImage>
#include <QString>
#include <memory>

namespace ffmpeg {

struct InputDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};
struct SwrDeleter {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoDeleter>;

inline FramePtr makeFrame() {
    return FramePtr(av_frame_alloc());
}
inline PacketPtr makePacket() {
    return PacketPtr(av_packet_alloc());
}

// "what: FFmpeg's message".
QString errorText(const QString& what, int code);

// Keeps FFmpeg's own console output to fatal errors; the engine reports errors itself (called by every entry
// point).
void quietLogs();

// Opens a file and reads its stream information; null with `error` set when
// the file is missing or not media.
InputPtr openInput(const QString& path, QString& error);

// Opens a file for reading one stream of `type` (−1: the first such stream; the
// index is updated) and skips the others. Null with `error` set when there is none.
InputPtr openStreamInput(const QString& path, AVMediaType type, int& streamIndex, QString& error);

// A decoder for one stream, threaded where the codec allows.
CodecPtr openDecoder(const AVStream* stream, QString& error);

// An image that libswscale may write into directly: rows aligned for its vector
// code, with room after the last row for the bytes it writes beyond the width.
QImage makeScalerImage(int width, int height, QImage::Format format);

// Sets the YUV matrix used by a scaler that converts between RGB and YUV:
// BT.709 for pictures taller than 576 lines, else BT.601, unless the frame says.
void setYuvMatrix(SwsContext* sws, AVColorSpace space, int height, bool rgbToYuv);

} // namespace ffmpeg
