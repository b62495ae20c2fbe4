#include "Mp3Decoding.h"

#include "platform/media/FFmpegOwners.h"

#include <cmath>

namespace {

// Accumulates the samples of planar float frames (the MP3 decoder's output format).
class Meter {
  public:
    explicit Meter(int sampleRate) : sampleRate_(sampleRate) {}

    void add(const AVFrame& frame) {
        const int channels = frame.ch_layout.nb_channels;
        for (int i = 0; i < frame.nb_samples; ++i) {
            double power = 0;
            for (int channel = 0; channel < channels; ++channel) {
                const double sample = reinterpret_cast<const float*>(frame.extended_data[channel])[i];
                song_.peak = std::max(song_.peak, std::abs(sample));
                power += sample * sample / channels;
            }
            total_ += power;
            second_ += power;
            if (++frames_ % sampleRate_ == 0) {
                song_.rmsPerSecond.push_back(std::sqrt(second_ / sampleRate_));
                second_ = 0;
            }
        }
    }

    void setCodec(const char* name) { song_.codec = name; }

    DecodedSong finish() {
        song_.seconds = double(frames_) / sampleRate_;
        song_.rms = frames_ ? std::sqrt(total_ / double(frames_)) : 0;
        return song_;
    }

  private:
    const int sampleRate_;
    DecodedSong song_;
    long long frames_ = 0;
    double total_ = 0, second_ = 0;
};

} // namespace

std::optional<DecodedSong> decodeSong(const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    const ffmpeg::InputPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return std::nullopt;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return std::nullopt;
    const ffmpeg::CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0)
        return std::nullopt;
    decoder->pkt_timebase = format->streams[stream]->time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0 || decoder->sample_fmt != AV_SAMPLE_FMT_FLTP)
        return std::nullopt;

    Meter meter(decoder->sample_rate);
    meter.setCodec(avcodec_get_name(codec->id));
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    if (!packet || !frame) return std::nullopt;
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0)
            meter.add(*frame);
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) == 0) drain();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return meter.finish();
}
