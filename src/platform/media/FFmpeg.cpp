/*
 * Opens media files and decoders through FFmpeg and turns its error codes into readable failures.
 * openStreamInput() builds on openInput(), then picks one stream, checks the file's length against
 * that stream's index and discards the other streams; openDecoder() takes a stream from such a
 * file. The last two functions serve libswscale: one allocates images it can write into, the other
 * sets its colour matrix and ranges.
 */
#include "platform/media/FFmpeg.h"

#include <cstring>
#include <mutex>

namespace ffmpeg {

QString errorText(const QString& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return what + ": " + QString::fromUtf8(text);
}

void quietLogs() {
    // The log level is global to the process, so it is set once, even when several threads open
    // files together.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

namespace {

// A container may carry any number in a stream's colour description, and the decoders and we take
// those fields as enumerations: a number out of range is read as unspecified.
template <typename Enum> void keepKnown(Enum& field, int count, Enum unspecified) {
    static_assert(sizeof(Enum) == sizeof(int));
    int value = 0;
    // The bytes are copied into an int because an enumeration holding a number outside its range
    // cannot be compared reliably. With a count of 3, the values 0 to 2 stay, while 3 and -1
    // become unspecified.
    std::memcpy(&value, &field, sizeof value);
    if (value < 0 || value >= count) field = unspecified;
}

void keepKnownColours(AVCodecParameters* stream) {
    keepKnown(stream->color_range, AVCOL_RANGE_NB, AVCOL_RANGE_UNSPECIFIED);
    keepKnown(stream->color_primaries, AVCOL_PRI_NB, AVCOL_PRI_UNSPECIFIED);
    keepKnown(stream->color_trc, AVCOL_TRC_NB, AVCOL_TRC_UNSPECIFIED);
    keepKnown(stream->color_space, AVCOL_SPC_NB, AVCOL_SPC_UNSPECIFIED);
    keepKnown(stream->chroma_location, AVCHROMA_LOC_NB, AVCHROMA_LOC_UNSPECIFIED);
}

} // namespace

Result<InputPtr> openInput(const QString& path) {
    quietLogs();
    AVFormatContext* raw = nullptr;
    const QByteArray name = path.toUtf8();
    int rc = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
    if (rc < 0) return failure(errorText("Cannot open " + path, rc));
    // Ownership starts only after success: avformat_open_input frees the context itself when it
    // fails.
    InputPtr input(raw);
    // Looking for the streams' details decodes some of each; a header claiming absurd sound would
    // have that take seconds and gigabytes first.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* sound = input->streams[i]->codecpar;
        // A rate of 0 passes, as it means the header has not told the rate yet.
        if (sound->codec_type == AVMEDIA_TYPE_AUDIO &&
            (sound->ch_layout.nb_channels > maxAudioChannels ||
             (sound->sample_rate > 0 && sound->sample_rate < minAudioSampleRate) ||
             sound->sample_rate > maxAudioSampleRate))
            return failure(QString("Cannot read %1: its sound claims %2 channels at %3 samples a second")
                               .arg(path)
                               .arg(sound->ch_layout.nb_channels)
                               .arg(sound->sample_rate));
    }
    rc = avformat_find_stream_info(input.get(), nullptr);
    if (rc < 0) return failure(errorText("Cannot read " + path, rc));
    // Done after the probing above, which may itself fill in these fields.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        keepKnownColours(input->streams[i]->codecpar);
    return input;
}

Done checkNotTruncated(AVFormatContext* input, const AVStream* stream, const QString& path) {
    const int entries = avformat_index_get_entries_count(stream);
    const int64_t fileSize = input->pb ? avio_size(input->pb) : -1;
    // Without an index or a known file size there is nothing to compare, and the file passes.
    if (entries == 0 || fileSize <= 0) return {};
    const AVIndexEntry* last = avformat_index_get_entry(const_cast<AVStream*>(stream), entries - 1);
    // Only the last index entry is looked at: one at byte 900 with 200 bytes needs 1100, so a file
    // of 1000 bytes fails.
    if (last->pos + last->size > fileSize) return failure("The file " + path + " is truncated");
    return {};
}

Result<StreamInput> openStreamInput(const QString& path, AVMediaType type, int streamIndex) {
    Result<InputPtr> opened = openInput(path);
    if (!opened) return failure(opened.error());
    StreamInput file{std::move(opened).value(), streamIndex};
    AVFormatContext* input = file.input.get();
    // Any negative index lets FFmpeg choose the stream it rates best. Its error codes are negative
    // as well, so the check below catches a failed search together with an index that is too high
    // or names a stream of another type.
    if (file.stream < 0) file.stream = av_find_best_stream(input, type, -1, -1, nullptr, 0);
    if (file.stream < 0 || file.stream >= int(input->nb_streams) ||
        input->streams[file.stream]->codecpar->codec_type != type)
        return failure(QString("No %1 in %2").arg(type == AVMEDIA_TYPE_AUDIO ? "sound" : "pictures", path));
    if (Done whole = checkNotTruncated(input, input->streams[file.stream], path); !whole)
        return failure(whole.error());
    for (unsigned i = 0; i < input->nb_streams; ++i)
        input->streams[i]->discard = int(i) == file.stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return file;
}

Result<CodecPtr> openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return failure(QStringLiteral("No decoder for %1").arg(avcodec_get_name(stream->codecpar->codec_id)));
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) return failure("Out of memory for the decoder");
    int rc = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (rc < 0) return failure(errorText("Cannot set up the decoder", rc));
    // The decoder needs the unit of the packets' timestamps to interpret them; like the thread
    // count, it is set before the codec is opened.
    context->pkt_timebase = stream->time_base;
    context->thread_count = 0; // as many as the machine has cores
    rc = avcodec_open2(context.get(), codec, nullptr);
    if (rc < 0) return failure(errorText("Cannot open the decoder", rc));
    return context;
}

QImage makeScalerImage(int width, int height, QImage::Format format) {
    // Rows take four bytes a pixel, rounded up to a multiple of 64: a width of 100 gives 400
    // bytes, so a stride of 448. The format must therefore need no more than 32 bits a pixel.
    const int stride = FFALIGN(width * 4, 64);
    // The extra row gives writes past the end of the last row somewhere to land. The image takes
    // over the buffer and frees it with av_free, the match for av_mallocz, once its last shared
    // copy goes.
    auto* data = static_cast<uchar*>(av_mallocz(size_t(stride) * size_t(height + 1)));
    if (!data) return {};
    return QImage(
        data, width, height, stride, format, [](void* buffer) { av_free(buffer); }, data);
}

void setYuvMatrix(SwsContext* sws, AVColorSpace space, int height, bool rgbToYuv) {
    // The height decides only when the frame names none of the spaces below: 576 lines give
    // BT.601, 577 give BT.709.
    int matrix = height > 576 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    if (space == AVCOL_SPC_BT709)
        matrix = SWS_CS_ITU709;
    else if (space == AVCOL_SPC_BT470BG || space == AVCOL_SPC_SMPTE170M)
        matrix = SWS_CS_ITU601;
    // The same coefficients go to both sides, and only the range flags swap with the direction.
    // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in fixed point, leaves
    // the picture otherwise unadjusted.
    const int* coefficients = sws_getCoefficients(matrix);
    // Full-range RGB on one side, limited-range YUV on the other.
    if (rgbToYuv)
        sws_setColorspaceDetails(sws, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    else
        sws_setColorspaceDetails(sws, coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
}

} // namespace ffmpeg
