/*
 * Opens a media file through FFmpeg and describes its picture and sound streams as tracks. read()
 * runs once, from the constructor: it checks each usable stream, turns its times into MediaTime
 * and gathers the tracks in a local list, which reaches the asset only when every one has passed.
 * A picture track also gets a transform, from the display matrix if there is one, else from the
 * rotate tag.
 */
#include "platform/media/Asset.h"

#include "platform/media/FFmpeg.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QFileInfo>
#include <algorithm>

namespace {

MediaTime streamTime(int64_t value, AVRational timeBase) {
    return MediaTime(value * timeBase.num, timeBase.den);
}

// A movie's picture is only ever turned by quarter turns, perhaps mirrored. A display matrix that
// scales, shears or turns by another angle (a damaged or hostile file) is snapped to the nearest
// of those, or to none, so that no reader of the movie is asked for a picture of another size.
AffineTransform quarterTurnNearest(const AffineTransform& read) {
    auto unit = [](double v) { return v > 0.5 ? 1.0 : v < -0.5 ? -1.0 : 0.0; };
    const AffineTransform t{unit(read.a), unit(read.b), unit(read.c), unit(read.d), read.tx, read.ty};
    // Both rows must have length 1 and be perpendicular. A 45° turn has four entries near ±0.7,
    // which all snap to ±1, so a row sums to 2 and the identity is used.
    const bool quarterTurn =
        t.a * t.a + t.b * t.b == 1 && t.c * t.c + t.d * t.d == 1 && t.a * t.c + t.b * t.d == 0;
    if (!quarterTurn) return AffineTransform::identity();
    return t;
}

// The display matrix (or an old-style rotate tag) as the preferred transform.
AffineTransform preferredTransformOf(const AVStream* stream) {
    size_t size = 0;
    const auto* m =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (m && size >= 9 * sizeof(int32_t)) {
        // The matrix holds 16.16 fixed-point numbers, so 65536 means 1.0; its third column is not
        // needed for a flat transform.
        auto fixed = [](int32_t v) { return v / 65536.0; };
        return quarterTurnNearest(
            {fixed(m[0]), fixed(m[1]), fixed(m[3]), fixed(m[4]), fixed(m[6]), fixed(m[7])});
    }
    const double w = stream->codecpar->width, h = stream->codecpar->height;
    const AVDictionaryEntry* rotate = av_dict_get(stream->metadata, "rotate", nullptr, 0);
    const int degrees = rotate ? QString(rotate->value).toInt() : 0;
    // Brings negative and large angles into 0 to 359: -90 becomes 270. The offsets move the turned
    // picture back to the origin, so at 90° the stored top left corner lands at x = h.
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        return {0, 1, -1, 0, h, 0};
    case 180:
        return {-1, 0, 0, -1, w, h};
    case 270:
        return {0, -1, 1, 0, 0, w};
    default:
        return AffineTransform::identity();
    }
}

} // namespace

std::vector<std::shared_ptr<AssetTrack>> Asset::tracksWithMediaType(MediaType type) const {
    std::vector<std::shared_ptr<AssetTrack>> result;
    for (const auto& track : tracks())
        if (track->mediaType() == type) result.push_back(track);
    return result;
}

std::shared_ptr<UrlAsset> UrlAsset::assetWithURL(const Url& url) {
    return std::shared_ptr<UrlAsset>(new UrlAsset(url));
}

UrlAsset::UrlAsset(const Url& url) : url_(url) {
    // The answer can be dropped, because a failed read leaves its reason in error() and the track
    // list empty.
    read();
}

bool UrlAsset::read() {
    if (url_.isEmpty() || !QFileInfo(url_.path()).isFile()) return fail("No file at " + url_.path());
    const Result<ffmpeg::InputPtr> opened = ffmpeg::openInput(url_.path());
    if (!opened) return fail(opened.error());
    AVFormatContext* input = opened->get();
    std::vector<std::shared_ptr<AssetTrack>> tracks;
    MediaTime duration = MediaTime::zero();
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        // Cover art is stored as a video stream too; a song with a cover must not count as a
        // movie.
        const bool video =
            par->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (!video && par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (const Done whole = ffmpeg::checkNotTruncated(input, stream, url_.path()); !whole)
            return fail(whole.error());
        // IDs count the kept streams from 1, since 0 is kInvalidTrackID; the stream's own index
        // goes into the segment.
        auto track = std::shared_ptr<AssetTrack>(
            new AssetTrack(int(tracks.size()) + 1, video ? MediaType::Video : MediaType::Audio));
        const MediaTime start = stream->start_time != AV_NOPTS_VALUE
                                    ? streamTime(stream->start_time, stream->time_base)
                                    : MediaTime::zero();
        MediaTime length = stream->duration != AV_NOPTS_VALUE
                               ? streamTime(stream->duration, stream->time_base)
                               : MediaTime(input->duration, AV_TIME_BASE);
        // An unknown container duration is AV_NOPTS_VALUE, a huge negative number, and ends up as
        // zero here.
        if (!length.isNumeric() || length < MediaTime::zero()) length = MediaTime::zero();
        track->timeRange_ = {start, length};
        track->segments_ = {{url_, int(i), track->timeRange_, start}};
        if (video) {
            track->naturalSize_ = QSizeF(par->width, par->height);
            track->preferredTransform_ = preferredTransformOf(stream);
            const AVRational rate =
                stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
            track->nominalFrameRate_ = rate.den ? float(av_q2d(rate)) : 0.0f;
        }
        // The asset lasts until its latest track end, counted from zero: a start of 1 s and a
        // length of 9 s make 10 s.
        duration = std::max(duration, track->timeRange_.end());
        tracks.push_back(std::move(track));
    }
    if (tracks.empty()) return fail("No picture or sound in " + url_.path());
    tracks_ = std::move(tracks);
    duration_ = duration;
    return true;
}
