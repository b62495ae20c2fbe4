/*
 * Turns one audio stream into 48 kHz stereo floats, pulled on demand. read() asks decodeMore() for
 * sound until the FIFO holds enough; decodeMore() moves packets through the codec, convert() trims
 * and resamples each frame, and keep() queues the result. seek() moves the file position and
 * clears the codec, FIFO, resampler and end flags together, since leftovers in any of them would
 * be heard after the jump. An error is sticky: once one is recorded, read() and seek() give up at
 * once.
 */
#include "platform/media/AudioFileDecoder.h"

#include <vector>

// A constructor cannot return open()'s result; a failure shows through isOpen() and error().
AudioFileDecoder::AudioFileDecoder(const Url& url, int streamIndex) : url_(url), stream_(streamIndex) {
    open();
}

bool AudioFileDecoder::open() {
    Result<ffmpeg::StreamInput> file = ffmpeg::openStreamInput(url_.path(), AVMEDIA_TYPE_AUDIO, stream_);
    if (!file) return fail(file.error());
    input_ = std::move(file.value().input);
    stream_ = file->stream;
    Result<ffmpeg::CodecPtr> decoder = ffmpeg::openDecoder(input_->streams[stream_]);
    if (!decoder) return fail(decoder.error());
    fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096));
    packet_ = ffmpeg::makePacket();
    frame_ = ffmpeg::makeFrame();
    if (!fifo_ || !packet_ || !frame_) return fail("Out of memory for the sound of " + url_.path());
    const AVCodecContext* opened = decoder->get();
    if (!resetResampler(opened->ch_layout, opened->sample_fmt, opened->sample_rate)) return false;
    // Stored last, so isOpen() is true only once the FIFO, packet, frame and resampler all exist.
    // read() and seek() rely on that and check the decoder alone.
    decoder_ = std::move(decoder).value();
    return true;
}

bool AudioFileDecoder::resetResampler(const AVChannelLayout& layout, int format, int rate) {
    // A header can claim any number of channels and any rate; the decoder and the resampler would
    // set aside room for them.
    if (layout.nb_channels > ffmpeg::maxAudioChannels)
        return fail(QString("The sound has %1 channels; at most %2 can be read.")
                        .arg(layout.nb_channels)
                        .arg(ffmpeg::maxAudioChannels));
    if (rate < ffmpeg::minAudioSampleRate || rate > ffmpeg::maxAudioSampleRate)
        return fail(QString("The sound's rate of %1 samples a second cannot be read.").arg(rate));
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout source = layout;
    // Some files give a channel count without an arrangement; the resampler needs one to mix to
    // stereo, so the default for that count is assumed.
    if (source.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&source, source.nb_channels);
    int rc = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, sampleRate, &source,
                                 AVSampleFormat(format), rate, 0, nullptr);
    resampler_.reset(swr);
    if (rc >= 0) rc = swr_init(swr);
    if (rc < 0) return fail(ffmpeg::errorText("Cannot convert the sound", rc));
    // Remembered so that convert() can tell when a later frame no longer matches and the resampler
    // must be rebuilt.
    resamplerInput_ = {format, rate, layout.nb_channels};
    return true;
}

bool AudioFileDecoder::seek(const MediaTime& time) {
    if (!decoder_ || !error().isEmpty()) return false;
    const AVStream* stream = input_->streams[stream_];
    // Converts the time to stream units: 3/2 s with a time base of 1/44100 gives 3 * 44100 / 2 =
    // 66150.
    const int64_t ts =
        av_rescale(time.value(), stream->time_base.den, int64_t(time.timescale()) * stream->time_base.num);
    // Lands at or before the target, usually early; convert() drops the surplus up to
    // skipUntilSample_.
    int rc = av_seek_frame(input_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0 && ts > 0) return fail(ffmpeg::errorText("Cannot seek in the sound", rc));
    // A refused seek to the very beginning is retried as a jump to byte 0, for formats that cannot
    // seek by time.
    if (rc < 0) av_seek_frame(input_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    avcodec_flush_buffers(decoder_.get());
    av_audio_fifo_reset(fifo_.get());
    drained_ = false;
    sentPackets_ = decodedFrames_ = false;
    skipUntilSample_ = av_rescale(time.value(), decoder_->sample_rate, time.timescale());
    // Rebuilding the resampler discards the sound it had buffered from the old position.
    return resetResampler(decoder_->ch_layout, decoder_->sample_fmt, decoder_->sample_rate);
}

int AudioFileDecoder::read(float* left, float* right, int count) {
    if (!decoder_ || !error().isEmpty()) return 0;
    // Stops when enough is queued or nothing more comes. With 300 samples left and 1024 requested,
    // this call returns 300 and the next returns 0.
    while (av_audio_fifo_size(fifo_.get()) < count && decodeMore()) {
    }
    float* planes[2] = {left, right};
    const int got = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(planes), count);
    return std::max(got, 0);
}

bool AudioFileDecoder::decodeMore() {
    while (!drained_) {
        // The decoder is emptied before it is fed, because one packet can yield several frames and
        // a full decoder refuses new input.
        int rc = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (rc == 0) {
            decodedFrames_ = true;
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
            // A null packet starts draining: the decoder hands out the frames it still holds and
            // then reports AVERROR_EOF, which ends the loop.
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            avcodec_send_packet(decoder_.get(), packet_.get()); // a damaged packet is skipped
            sentPackets_ = true;
        }
        av_packet_unref(packet_.get());
    }
    // Sound whose every packet is damaged is no silence.
    if (sentPackets_ && !decodedFrames_) return fail("No sound could be decoded from " + url_.path());
    // Whatever the resampler still holds.
    const int pending = int(swr_get_out_samples(resampler_.get(), 0));
    if (pending <= 0) return false;
    std::vector<float> left(pending), right(pending);
    uint8_t* out[2] = {reinterpret_cast<uint8_t*>(left.data()), reinterpret_cast<uint8_t*>(right.data())};
    const int got = swr_convert(resampler_.get(), out, pending, nullptr, 0);
    return got > 0 && keep(left.data(), right.data(), got);
}

// Returning true does not mean sound was added: a frame wholly before the seek target is dropped
// and the caller simply goes on decoding.
bool AudioFileDecoder::convert(const AVFrame* frame) {
    int offset = 0; // source samples to drop before the seek target
    if (skipUntilSample_ != AV_NOPTS_VALUE && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream* stream = input_->streams[stream_];
        const int64_t first =
            av_rescale_q(frame->best_effort_timestamp, stream->time_base, {1, frame->sample_rate});
        if (first + frame->nb_samples <= skipUntilSample_) return true;
        // With a target of 66150, a 1024-sample frame starting at 65536 ends at 66560, so its
        // first 614 samples are dropped and 410 are kept.
        offset = int(std::max<int64_t>(0, skipUntilSample_ - first));
    }
    // The target applies up to the first frame kept; later frames are used whole. A frame without
    // a timestamp also ends the skipping, as its position is unknown.
    skipUntilSample_ = AV_NOPTS_VALUE;
    const int channels = frame->ch_layout.nb_channels;
    // A stream may change its layout, rate or sample format between frames (joined
    // MP3s do); the resampler must read exactly the planes each frame has.
    if (resamplerInput_ != ResamplerInput{frame->format, frame->sample_rate, channels} &&
        !resetResampler(frame->ch_layout, frame->format, frame->sample_rate))
        return false;
    const int bytesPerSample = av_get_bytes_per_sample(AVSampleFormat(frame->format));
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
    // One plane per channel when planar: more than AVFrame::data holds for many channels.
    std::vector<const uint8_t*> in(planar ? channels : 1);
    // Interleaved samples share one plane, so the offset covers all channels: 614 samples of
    // 16-bit stereo are 2456 bytes, but 1228 in each plane when planar.
    for (size_t c = 0; c < in.size(); ++c)
        in[c] = frame->extended_data[c] + offset * bytesPerSample * (planar ? 1 : channels);
    const int inCount = frame->nb_samples - offset;
    // An upper bound that includes sound still buffered in the resampler; the number really
    // produced is got, and that many samples are kept.
    const int capacity = swr_get_out_samples(resampler_.get(), inCount);
    if (capacity < 0) return fail(ffmpeg::errorText("Cannot convert the sound", capacity));
    std::vector<float> left(capacity), right(capacity);
    uint8_t* out[2] = {reinterpret_cast<uint8_t*>(left.data()), reinterpret_cast<uint8_t*>(right.data())};
    const int got = swr_convert(resampler_.get(), out, capacity, in.data(), inCount);
    if (got < 0) return fail(ffmpeg::errorText("Cannot convert the sound", got));
    return keep(left.data(), right.data(), got);
}

bool AudioFileDecoder::keep(float* left, float* right, int count) {
    void* planes[2] = {left, right};
    // The FIFO grows as needed, so a short write means memory ran out.
    if (av_audio_fifo_write(fifo_.get(), planes, count) < count) return fail("Out of memory for the sound");
    return true;
}
