#include "platform/media/AudioFileDecoder.h"

AudioFileDecoder::AudioFileDecoder(const Url& url, int streamIndex) : stream_(streamIndex) {
    input_ = ffmpeg::openStreamInput(url.path(), AVMEDIA_TYPE_AUDIO, stream_, error_);
    if (!input_) return;
    decoder_ = ffmpeg::openDecoder(input_->streams[stream_], error_);
    fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096));
    if (decoder_ && !resetResampler()) decoder_.reset();
}

bool AudioFileDecoder::resetResampler() {
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout source = decoder_->ch_layout;
    if (source.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&source, source.nb_channels);
    int rc = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, sampleRate, &source, decoder_->sample_fmt,
                                 decoder_->sample_rate, 0, nullptr);
    resampler_.reset(swr);
    if (rc >= 0) rc = swr_init(swr);
    if (rc < 0) {
        error_ = ffmpeg::errorText("Cannot convert the sound", rc);
        return false;
    }
    return true;
}

bool AudioFileDecoder::seek(const MediaTime& time) {
    if (!decoder_) return false;
    const AVStream* stream = input_->streams[stream_];
    const int64_t ts =
        av_rescale(time.value(), stream->time_base.den, int64_t(time.timescale()) * stream->time_base.num);
    int rc = av_seek_frame(input_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0 && ts > 0) {
        error_ = ffmpeg::errorText("Cannot seek in the sound", rc);
        return false;
    }
    if (rc < 0) av_seek_frame(input_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    avcodec_flush_buffers(decoder_.get());
    av_audio_fifo_reset(fifo_.get());
    drained_ = false;
    skipUntilSample_ = av_rescale(time.value(), decoder_->sample_rate, time.timescale());
    return resetResampler();
}

int AudioFileDecoder::read(float* left, float* right, int count) {
    if (!decoder_) return 0;
    while (av_audio_fifo_size(fifo_.get()) < count && decodeMore()) {
    }
    float* planes[2] = {left, right};
    const int got = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(planes), count);
    return std::max(got, 0);
}

bool AudioFileDecoder::decodeMore() {
    while (!drained_) {
        int rc = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (rc == 0) {
            const bool ok = convert(frame_.get());
            av_frame_unref(frame_.get());
            return ok;
        }
        if (rc == AVERROR_EOF) {
            drained_ = true;
            break;
        }
        rc = av_read_frame(input_.get(), packet_.get());
        if (rc < 0) {
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(decoder_.get(), packet_.get()); // a damaged packet is skipped
        av_packet_unref(packet_.get());
    }
    // Whatever the resampler still holds.
    uint8_t* out[2] = {nullptr, nullptr};
    const int pending = int(swr_get_out_samples(resampler_.get(), 0));
    if (pending <= 0) return false;
    std::vector<float> l(pending), r(pending);
    out[0] = reinterpret_cast<uint8_t*>(l.data());
    out[1] = reinterpret_cast<uint8_t*>(r.data());
    const int got = swr_convert(resampler_.get(), out, pending, nullptr, 0);
    if (got <= 0) return false;
    av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(out), got);
    return true;
}

bool AudioFileDecoder::convert(const AVFrame* frame) {
    int offset = 0; // source samples to drop before the seek target
    if (skipUntilSample_ != AV_NOPTS_VALUE && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream* stream = input_->streams[stream_];
        const int64_t first =
            av_rescale_q(frame->best_effort_timestamp, stream->time_base, {1, frame->sample_rate});
        if (first + frame->nb_samples <= skipUntilSample_) return true;
        offset = int(std::max<int64_t>(0, skipUntilSample_ - first));
    }
    skipUntilSample_ = AV_NOPTS_VALUE;
    const int channels = frame->ch_layout.nb_channels;
    const int bytesPerSample = av_get_bytes_per_sample(AVSampleFormat(frame->format));
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
    const uint8_t* in[AV_NUM_DATA_POINTERS] = {};
    for (int c = 0; c < (planar ? channels : 1); ++c)
        in[c] = frame->extended_data[c] + offset * bytesPerSample * (planar ? 1 : channels);
    const int inCount = frame->nb_samples - offset;
    const int capacity = int(swr_get_out_samples(resampler_.get(), inCount));
    std::vector<float> l(capacity), r(capacity);
    uint8_t* out[2] = {reinterpret_cast<uint8_t*>(l.data()), reinterpret_cast<uint8_t*>(r.data())};
    const int got = swr_convert(resampler_.get(), out, capacity, in, inCount);
    if (got < 0) {
        error_ = ffmpeg::errorText("Cannot convert the sound", got);
        return false;
    }
    av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(out), got);
    return true;
}
