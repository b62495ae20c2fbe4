/*
 * Decodes a file's audio with FFmpeg into two float channels at the file's own rate, without
 * resampling. Packets of the chosen stream go to the decoder, and drain() passes each finished
 * frame to append(). Failures before decoding starts return nothing, while a packet the decoder
 * refuses is skipped.
 */
#include "AudioFile.h"

#include "platform/media/FFmpegOwners.h"

namespace songs {

namespace {

void append(const AVFrame& frame, StereoAudio& audio) {
    const auto* left = reinterpret_cast<const float*>(frame.extended_data[0]);
    const auto* right =
        reinterpret_cast<const float*>(frame.extended_data[frame.ch_layout.nb_channels > 1 ? 1 : 0]);
    audio.left.insert(audio.left.end(), left, left + frame.nb_samples);
    audio.right.insert(audio.right.end(), right, right + frame.nb_samples);
}

} // namespace

std::optional<DecodedAudio> readAudioFile(const std::string& path) {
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
    // append() reads the planes as floats, so other sample formats must be turned away here, once
    // opening the decoder has settled the format.
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0 || decoder->sample_fmt != AV_SAMPLE_FMT_FLTP ||
        decoder->ch_layout.nb_channels < 1)
        return std::nullopt;

    DecodedAudio decoded{avcodec_get_name(codec->id), decoder->sample_rate, {}};
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    if (!packet || !frame) return std::nullopt;
    // One packet can yield no frame or several, so the decoder is emptied after each packet it
    // accepts.
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0)
            append(*frame, decoded.audio);
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) == 0) drain();
        av_packet_unref(packet.get());
    }
    // A null packet signals the end of input and makes the decoder release the frames it still
    // holds; without it the tail would be lost.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return decoded;
}

} // namespace songs
