/*
 * Reports codec parameters and box order without decoding anything. FFmpeg supplies the parameters
 * of each picture and sound stream, while the box order is found by a separate pass over the raw
 * file.
 */
#include "platform/media/StreamFormat.h"

#include "platform/media/FFmpeg.h"

#include <QFile>
#include <QtEndian>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// Walks the file's top-level boxes by their headers alone.
bool indexBeforeMedia(const QString& path) {
    // Whichever of the two boxes comes first decides the answer; a file that has neither, or
    // cannot be read, gives false.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        uchar header[16];
        // Asks for 16 bytes to cover a 64-bit size, but accepts 8, since a short last box may end
        // the file there.
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(header), 16) < 8) return false;
        const QByteArray type(reinterpret_cast<const char*>(header + 4), 4);
        if (type == "moov") return true;
        if (type == "mdat") return false;
        quint64 size = qFromBigEndian<quint32>(header);
        if (size == 1) size = qFromBigEndian<quint64>(header + 8); // 64-bit size follows
        // A size includes its header, so a smaller one could not move the walk past this box and
        // might loop forever. After a box that runs to the end, no index can follow.
        if (size < 8) return false;                                // 0: the box runs to the end
        at += qint64(size);
    }
    return false;
}

// FFmpeg returns null for names it does not know; these become empty strings.
QString nameOr(const char* name) {
    return name ? QString::fromUtf8(name) : QString();
}

StreamFormat describe(const AVCodecParameters* par) {
    StreamFormat format;
    format.codec = nameOr(avcodec_get_name(par->codec_id));
    format.profile = nameOr(avcodec_profile_name(par->codec_id, par->profile));
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        // FFmpeg marks an unknown level with a negative number, reported here as 0.
        format.level = par->level > 0 ? par->level : 0;
        format.pixelFormat = nameOr(av_get_pix_fmt_name(AVPixelFormat(par->format)));
        format.colorPrimaries = nameOr(av_color_primaries_name(par->color_primaries));
        format.colorTransfer = nameOr(av_color_transfer_name(par->color_trc));
        format.colorMatrix = nameOr(av_color_space_name(par->color_space));
        format.colorRange = nameOr(av_color_range_name(par->color_range));
    } else {
        format.sampleRate = par->sample_rate;
        format.channels = par->ch_layout.nb_channels;
    }
    return format;
}

} // namespace

Result<FileFormat> readFileFormat(const Url& url) {
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    if (!input) return failure(input.error());
    FileFormat file;
    file.indexAtFront = indexBeforeMedia(url.path());
    for (unsigned i = 0; i < (*input)->nb_streams; ++i) {
        const AVCodecParameters* par = (*input)->streams[i]->codecpar;
        // Other streams are skipped but the rest keep their file index, so the map's keys may have
        // gaps.
        if (par->codec_type == AVMEDIA_TYPE_VIDEO || par->codec_type == AVMEDIA_TYPE_AUDIO)
            file.streams[int(i)] = describe(par);
    }
    return file;
}
