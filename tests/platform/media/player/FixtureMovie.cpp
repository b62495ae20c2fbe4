/*
 * Encodes a small silent MPEG-4 movie whose pictures can be recognised by colour: the left half
 * shows the colour given for the current second, the right half a grey that rises with the frame
 * number. Frames are painted, sent to the encoder and drained into the MP4 file one at a time; a
 * final flush and the trailer finish it. A failing step returns false at once, and the owning
 * pointers release what was opened.
 */
#include "FixtureMovie.h"

#include "platform/media/FFmpegOwners.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Fills the frame in BT.601 limited range, as decoders read it back.
void paint(AVFrame* frame, const QColor& colour, int frameIndex) {
    auto toYuv = [](int r, int g, int b, uint8_t yuv[3]) {
        // The weights are in 256ths: white gives 16 + 219.859 × 255 / 256 = 235 and black stays at
        // 16.
        yuv[0] = uint8_t(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
        yuv[1] = uint8_t(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
        yuv[2] = uint8_t(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
    };
    uint8_t left[3], right[3];
    toYuv(colour.red(), colour.green(), colour.blue(), left);
    // Four levels per frame keep neighbours distinguishable after encoding: frame 10 is grey 40,
    // frame 63 is 252.
    const int grey = 4 * frameIndex;
    toYuv(grey, grey, grey, right);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* yuv = x < kWidth / 2 ? left : right;
            frame->data[0][y * frame->linesize[0] + x] = yuv[0];
            // One chroma sample serves a 2 × 2 block. The halves meet at the even column 32, so no
            // block mixes both colours.
            if (x % 2 == 0 && y % 2 == 0) {
                frame->data[1][y / 2 * frame->linesize[1] + x / 2] = yuv[1];
                frame->data[2][y / 2 * frame->linesize[2] + x / 2] = yuv[2];
            }
        }
}

bool drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet);
        // Neither code is a failure: the encoder either needs another frame first or, after the
        // flush, has nothing left.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return false;
        packet->duration = 1; // one frame, so the container's duration counts the last frame too
        // The muxer may choose its own time base while writing the header, so packets are
        // converted only here, after the duration has been set in the encoder's units.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves it blank, so the same packet can be
        // filled again.
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

} // namespace

bool writeFixtureMovie(const QString& path, const std::vector<QColor>& colourPerSecond) {
    const QByteArray file = path.toUtf8();
    AVFormatContext* rawFormat = nullptr;
    if (avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", file.constData()) < 0) return false;
    const ffmpeg::OutputPtr format(rawFormat);

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return false;
    const ffmpeg::CodecPtr codec(avcodec_alloc_context3(encoder));
    if (!codec) return false;
    codec->width = kWidth;
    codec->height = kHeight;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = {1, kFixtureFps};
    codec->framerate = {kFixtureFps, 1};
    codec->gop_size = 12;
    // Fixed quality in place of a bit rate: a low quantiser of 2 keeps the painted colours close
    // to what the tests expect.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 2;
    // MP4 stores the codec's headers once for the whole file; the flag only works when set before
    // the encoder is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) return false;

    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) return false;
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, file.constData(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(format.get(), nullptr) < 0) return false;

    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    if (!frame || !packet) return false;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;

    const int frameCount = int(colourPerSecond.size()) * kFixtureFps;
    for (int index = 0; index < frameCount; ++index) {
        // The encoder may still refer to the previous picture; this gives the frame a buffer of
        // its own before it is painted over.
        if (av_frame_make_writable(frame.get()) < 0) return false;
        paint(frame.get(), colourPerSecond[index / kFixtureFps], index);
        frame->pts = index;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0) return false;
        if (!drain(codec.get(), format.get(), stream, packet.get())) return false;
    }
    // A null frame tells the encoder that the input has ended, so the second drain receives the
    // packets it still holds.
    if (avcodec_send_frame(codec.get(), nullptr) < 0) return false;
    if (!drain(codec.get(), format.get(), stream, packet.get())) return false;
    // The trailer writes the index of an MP4 file, without which players cannot open it.
    return av_write_trailer(format.get()) == 0;
}
