#include "platform/media/GifAnimation.h"

#include "platform/foundation/Log.h"
#include "platform/media/FFmpeg.h"

#include <QFile>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The delay of frames when a GIF gives none at all.
constexpr double kEvenFrameSeconds = 0.1;

// A GIF ends with its trailer byte; one that does not was cut short.
bool endsWithTrailer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 1 || !file.seek(file.size() - 1)) return false;
    return file.read(1) == QByteArray(1, '\x3B');
}

// Opens the file with the GIF reader alone.
Result<ffmpeg::InputPtr> openGif(const QString& path) {
    ffmpeg::quietLogs();
    const AVInputFormat* gif = av_find_input_format("gif");
    if (!gif) return failure("No GIF reader");
    AVFormatContext* raw = nullptr;
    const QByteArray name = path.toUtf8();
    const int rc = avformat_open_input(&raw, name.constData(), gif, nullptr);
    if (rc < 0) return failure(ffmpeg::errorText("Cannot open " + path, rc));
    return ffmpeg::InputPtr(raw);
}

// The delay in hundredths of a second of the frame a packet of the GIF reader
// holds, read from its graphic control block (0 without one). The reader's own
// packet durations turn a delay of 0 into 1.
int delayOf(const AVPacket& packet) {
    const uint8_t* data = packet.data;
    const int size = packet.size;
    int at = 0;
    if (size >= 13 && std::memcmp(data, "GIF8", 4) == 0) { // the file's header comes with the first frame
        at = 13;
        if (data[10] & 0x80) at += 3 << ((data[10] & 0x07) + 1);
    }
    int delay = 0;
    while (at + 2 < size && data[at] == 0x21) {
        const uint8_t label = data[at + 1];
        at += 2;
        if (label == 0xF9 && at + 4 < size && data[at] == 4) delay = data[at + 2] | (data[at + 3] << 8);
        while (at < size && data[at] != 0) // the extension's sub-blocks
            at += data[at] + 1;
        ++at;
    }
    return delay;
}

struct DecodedGif {
    std::vector<QImage> frames;
    std::vector<double> delays; // seconds
};

// Decodes every frame; a frame that fails to decode is left out. Fails, before
// decoding anything, when the pictures would take more memory than the cap allows.
Result<DecodedGif> decodeFrames(AVFormatContext* input, const QString& path) {
    if (input->nb_streams < 1) return failure("No pictures in " + path);
    const AVStream* stream = input->streams[0];
    const int width = stream->codecpar->width, height = stream->codecpar->height;
    if (width < 1 || height < 1 || width > kGifMaximumSide || height > kGifMaximumSide)
        return failure(
            QString("The GIF %1 is %2×%3 pixels, too large or empty").arg(path).arg(width).arg(height));
    std::vector<ffmpeg::PacketPtr> packets;
    for (ffmpeg::PacketPtr packet = ffmpeg::makePacket(); packet && av_read_frame(input, packet.get()) >= 0;
         packet = ffmpeg::makePacket())
        packets.push_back(std::move(packet));
    if (qint64(packets.size()) * width * height * 4 > kGifMemoryCap)
        return failure(
            QString("The GIF %1 needs more than %2 MB for its pictures").arg(path).arg(kGifMemoryCap >> 20));
    Result<ffmpeg::CodecPtr> decoder = ffmpeg::openDecoder(stream);
    if (!decoder) return failure(decoder.error());
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    if (!frame) return failure("Out of memory");

    DecodedGif gif;
    for (const ffmpeg::PacketPtr& packet : packets) {
        const double delay = delayOf(*packet) / 100.0;
        if (avcodec_send_packet(decoder->get(), packet.get()) < 0 ||
            avcodec_receive_frame(decoder->get(), frame.get()) < 0)
            continue;
        if (frame->format == AV_PIX_FMT_BGRA && frame->width == width && frame->height == height) {
            // BGRA bytes are ARGB32 words on this machine; layers want them premultiplied.
            const QImage view(frame->data[0], width, height, frame->linesize[0], QImage::Format_ARGB32);
            gif.frames.push_back(view.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            gif.delays.push_back(delay);
        }
        av_frame_unref(frame.get());
    }
    return gif;
}

} // namespace

std::optional<KeyframeAnimation> makeGifAnimation(const Url& gifFile) {
    Result<ffmpeg::InputPtr> input = openGif(gifFile.path());
    if (!input) {
        Log::line("Can not get image source from the gif: " + gifFile.path());
        return std::nullopt;
    }
    if (!endsWithTrailer(gifFile.path())) {
        Log::line("The GIF " + gifFile.path() + " is cut short");
        return std::nullopt;
    }
    Result<DecodedGif> decoded = decodeFrames(input->get(), gifFile.path());
    if (!decoded) {
        Log::line(decoded.error());
        return std::nullopt;
    }
    DecodedGif& gif = decoded.value();
    if (gif.frames.empty()) return std::nullopt;

    double total = 0;
    for (double delay : gif.delays)
        total += delay;
    if (!(total > 0)) {
        std::fill(gif.delays.begin(), gif.delays.end(), kEvenFrameSeconds);
        total = kEvenFrameSeconds * double(gif.delays.size());
    }
    KeyframeAnimation animation;
    animation.keyPath = "contents";
    double start = 0;
    for (double delay : gif.delays) {
        animation.keyTimes.push_back(start / total);
        start += delay;
    }
    animation.values = std::move(gif.frames);
    animation.duration = total;
    animation.repeatCount = std::numeric_limits<float>::max();
    animation.beginTime = kBeginTimeAtZero;
    animation.removedOnCompletion = false;
    return animation;
}
