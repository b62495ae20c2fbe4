#pragma once
// Decodes one video stream of a file and answers "which picture is showing at
// time t" exactly: the last frame that starts at or before t. Requests in
// increasing order decode straight on; a jump backwards or far ahead seeks.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/FFmpeg.h"

class VideoFrameReader : public Fallible {
  public:
    VideoFrameReader(const Url& url, int streamIndex);

    bool isOpen() const { return decoder_ != nullptr; }
    const Url& url() const { return url_; }
    int streamIndex() const { return stream_; }

    // The picture showing at `time` of the stream (the first picture before the
    // stream's first frame, the last one after its last). Null when nothing
    // could be decoded; the frame stays valid until the next call.
    const AVFrame* frameAt(const MediaTime& time, MediaTime* frameTime = nullptr);

  private:
    bool open();
    bool seek(const MediaTime& time);
    // Decodes the next frame into `into`; false at the end of the stream.
    bool decodeNext(AVFrame* into);
    MediaTime timeOf(const AVFrame* frame) const;

    Url url_;
    int stream_ = -1;
    ffmpeg::InputPtr input_;
    ffmpeg::CodecPtr decoder_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::FramePtr current_;
    ffmpeg::FramePtr next_;
    bool hasCurrent_ = false;
    bool hasNext_ = false;
    bool ended_ = false;
};
