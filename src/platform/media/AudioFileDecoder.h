#pragma once
// Decodes one audio stream of a file and resamples it to the engine's working
// format (48 kHz stereo float planes), from any position.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Url.h"
#include "platform/media/AudioSource.h"
#include "platform/media/FFmpeg.h"

class AudioFileDecoder : public AudioSource {
  public:
    // streamIndex −1 picks the file's first audio stream.
    AudioFileDecoder(const Url& url, int streamIndex = -1);

    bool isOpen() const { return decoder_ != nullptr; }
    // Continues reading at `time` of the source, to the sample.
    bool seek(const MediaTime& time);

    int read(float* left, float* right, int count) override;
    QString error() const override { return error_; }

  private:
    bool resetResampler();
    // Decodes the next frame into the FIFO; false at the end of the stream.
    bool decodeMore();
    bool convert(const AVFrame* frame);

    ffmpeg::InputPtr input_;
    ffmpeg::CodecPtr decoder_;
    ffmpeg::SwrPtr resampler_;
    ffmpeg::FifoPtr fifo_;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
    int stream_ = -1;
    int64_t skipUntilSample_ = AV_NOPTS_VALUE; // in source samples, after a seek
    bool drained_ = false;
    QString error_;
};
