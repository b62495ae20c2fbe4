#pragma once
// Decodes one audio stream of a file and resamples it to the engine's working
// format (48 kHz stereo float planes), from any position.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/AudioSource.h"
#include "platform/media/FFmpeg.h"

class AudioFileDecoder : public AudioSource, public Fallible {
  public:
    // streamIndex −1 picks the file's first audio stream.
    AudioFileDecoder(const Url& url, int streamIndex = -1);

    bool isOpen() const { return decoder_ != nullptr; }
    // Continues reading at `time` of the source, to the sample.
    bool seek(const MediaTime& time);

    int read(float* left, float* right, int count) override;
    QString error() const override { return Fallible::error(); }

  private:
    // What the resampler reads: sample format, rate and channel count.
    struct ResamplerInput {
        int format = -1;
        int rate = 0;
        int channels = 0;
        bool operator==(const ResamplerInput&) const = default;
    };

    bool open();
    bool resetResampler(const AVChannelLayout& layout, int format, int rate);
    // Decodes the next frame into the FIFO; false at the end of the stream (or on failure).
    bool decodeMore();
    bool convert(const AVFrame* frame);
    // Adds converted sound to the FIFO.
    bool keep(float* left, float* right, int count);

    ffmpeg::InputPtr input_;
    ffmpeg::CodecPtr decoder_;
    ffmpeg::SwrPtr resampler_;
    ResamplerInput resamplerInput_;
    ffmpeg::FifoPtr fifo_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::FramePtr frame_;
    Url url_;
    int stream_ = -1;
    int64_t skipUntilSample_ = AV_NOPTS_VALUE; // in source samples, after a seek
    bool drained_ = false;
    // Since the last seek: whether packets went to the decoder, and whether sound came out.
    bool sentPackets_ = false;
    bool decodedFrames_ = false;
};
