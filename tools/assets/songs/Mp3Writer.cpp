/*
 * Encodes a stereo buffer to MP3 through FFmpeg and moves the result to its final name only once
 * it is complete. Construction opens the encoder and the output and writes the header; encoding
 * then cuts the audio into frames, muxes the packets the codec returns, and ends with a flush and
 * the trailer. Failed FFmpeg calls become exceptions, on which the partial file is removed before
 * the caller sees them.
 */
#include "Mp3Writer.h"

#include "platform/media/FFmpegOwners.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace songs {

namespace {

void check(int result, const char* what) {
    if (result >= 0) return;
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, message, sizeof message);
    throw std::runtime_error(std::string(what) + ": " + message);
}

// Good for a single encode call, which ends by draining the codec and writing the trailer; a
// second song needs a new object.
class Encoder {
  public:
    Encoder(const std::string& title, const std::string& path) {
        const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
        if (!codec) throw std::runtime_error("FFmpeg has no libmp3lame encoder");
        AVFormatContext* format = nullptr;
        // The format is named outright because the path ends in ".partial", from which FFmpeg
        // could not infer MP3.
        check(avformat_alloc_output_context2(&format, nullptr, "mp3", path.c_str()),
              "cannot set up the MP3 file");
        format_.reset(format);
        format_->flags |= AVFMT_FLAG_BITEXACT;
        check(av_dict_set(&format_->metadata, "title", title.c_str(), 0), "cannot tag the MP3 file");

        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) throw std::runtime_error("out of memory for the MP3 encoder");
        codec_->sample_rate = sampleRate;
        codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codec_->bit_rate = 192000;
        codec_->flags |= AV_CODEC_FLAG_BITEXACT;
        av_channel_layout_default(&codec_->ch_layout, 2);
        check(avcodec_open2(codec_.get(), codec, nullptr), "cannot open the MP3 encoder");

        AVStream* stream = avformat_new_stream(format_.get(), nullptr);
        if (!stream) throw std::runtime_error("cannot add the audio stream");
        check(avcodec_parameters_from_context(stream->codecpar, codec_.get()), "cannot describe the stream");
        stream->time_base = {1, sampleRate};
        check(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot create the MP3 file");
        check(avformat_write_header(format_.get(), nullptr), "cannot write the MP3 header");
        stream_ = stream;
        frame_ = ffmpeg::makeFrame();
        packet_ = ffmpeg::makePacket();
        if (!frame_ || !packet_) throw std::runtime_error("out of memory for the MP3 encoder");
    }

    void encode(const StereoAudio& audio) {
        // Known only once the codec is open. With a frame size of 1152, 3000 samples per channel
        // go out as 1152, 1152 and 696, with timestamps 0, 1152 and 2304.
        const size_t frameSize = size_t(codec_->frame_size);
        for (size_t start = 0; start < audio.frames(); start += frameSize) {
            const size_t count = std::min(frameSize, audio.frames() - start);
            // Unreferencing also resets the fields, so they are set again before
            // av_frame_get_buffer, which sizes the new buffer from them.
            av_frame_unref(frame_.get());
            frame_->nb_samples = int(count);
            frame_->format = codec_->sample_fmt;
            frame_->sample_rate = sampleRate;
            check(av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout), "channel layout");
            check(av_frame_get_buffer(frame_.get(), 0), "cannot allocate an audio frame");
            std::copy_n(audio.left.data() + start, count, reinterpret_cast<float*>(frame_->data[0]));
            std::copy_n(audio.right.data() + start, count, reinterpret_cast<float*>(frame_->data[1]));
            frame_->pts = int64_t(start);
            send(frame_.get());
        }
        // A null frame tells the codec that the input is over, so it releases the packets it still
        // holds; the trailer must come after them.
        send(nullptr);
        check(av_write_trailer(format_.get()), "cannot finish the MP3 file");
    }

  private:
    // One frame may yield no packet or several, so packets are read until the codec wants more
    // input (EAGAIN) or is drained (EOF).
    void send(AVFrame* frame) {
        check(avcodec_send_frame(codec_.get(), frame), "cannot encode audio");
        while (true) {
            const int result = avcodec_receive_packet(codec_.get(), packet_.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result, "cannot encode audio");
            // Writing the header may have changed the stream's time base, so timestamps are
            // converted from the codec's units.
            av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            check(av_interleaved_write_frame(format_.get(), packet_.get()), "cannot write the MP3 file");
        }
    }

    ffmpeg::OutputPtr format_;
    ffmpeg::CodecPtr codec_;
    ffmpeg::FramePtr frame_;
    ffmpeg::PacketPtr packet_;
    AVStream* stream_ = nullptr;
};

} // namespace

void writeMp3(const StereoAudio& audio, const std::string& title, const std::string& path) {
    const std::string partial = path + ".partial";
    try {
        Encoder encoder(title, partial);
        encoder.encode(audio);
    } catch (...) {
        std::remove(partial.c_str());
        throw;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw std::runtime_error("cannot move the song into place: " + path);
    }
}

} // namespace songs
