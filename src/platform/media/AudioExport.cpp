/*
 * Checks songs, sets up M4A exports and builds jobs that rewrite a movie's pictures with a song or
 * with no sound. Both movie jobs go through writeMovie, which opens the movie, chooses between
 * copying H.264 packets and encoding decoded frames, attaches the song if there is one, feeds the
 * pictures and then finishes the file. Failures travel back as Done or Result values, and the
 * picture loops poll the job's context for cancellation and report progress to it. Nothing runs
 * until the caller starts the returned session or job.
 */
#include "platform/media/AudioExport.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioFileDecoder.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/SongLayout.h"
#include "platform/media/TrackFrameSource.h"

#include <QDir>
#include <array>

namespace {

// The asset's own error is preferred over the generic message, so a file that could not be opened
// is not reported as merely lacking a track.
Result<std::shared_ptr<AssetTrack>> firstTrack(const Asset& asset, MediaType type, const Url& url) {
    const auto tracks = asset.tracksWithMediaType(type);
    if (!tracks.empty()) return tracks.front();
    if (!asset.error().isEmpty()) return failure(asset.error());
    return failure((type == MediaType::Video ? "No pictures in " : "No sound in ") + url.path());
}

// Holds the settings common to copying and encoding. The display transform is passed along because
// neither path rotates the pixels; without it a movie filmed sideways would play sideways.
MovieFileWriter::Options movieOptions(const Url& output, const AssetTrack& video) {
    MovieFileWriter::Options options;
    options.url = output;
    options.fileType = FileType::MPEG4;
    options.encoder = EncoderSettings::forPreset(ExportPreset::HighestQuality);
    options.displayTransform = video.preferredTransform();
    return options;
}

// The pictures' packets as they are, with their times moved so the first picture shows at zero.
Done copyPictures(const AVStream* stream, AVFormatContext* input, MovieFileWriter& writer,
                  MediaJob::Context& context) {
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    if (!packet) return failure("Out of memory");
    // Times are in the stream's own time base. With a start of 3000, a packet at pts 6000 is
    // written at 3000; a stream that gives no start is left unshifted.
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // At least 1, so the progress division below is defined when the duration is unknown or zero.
    const int64_t length = std::max<int64_t>(1, stream->duration != AV_NOPTS_VALUE ? stream->duration : 0);
    int rc;
    while ((rc = av_read_frame(input, packet.get())) >= 0) {
        if (context.isCancelled()) return failure("Cancelled");
        if (packet->stream_index == stream->index) {
            // pts and dts move by the same amount, which keeps the distance between decoding and
            // showing. A dts may turn negative: with a start of 3000, a dts of 0 becomes -3000.
            packet->pts -= start;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts -= start;
            const double done = double(packet->pts) / double(length);
            if (!writer.appendVideoPacket(packet.get())) return failure(writer.error());
            context.setProgress(std::clamp(done, 0.0, 1.0));
        }
        // Packets of other streams are dropped here too; the packet must be released before
        // av_read_frame fills it again.
        av_packet_unref(packet.get());
    }
    // The loop ends on any negative code, and end of file is the one that means success; a read
    // error must not pass for a complete, shorter movie.
    if (rc != AVERROR_EOF) return failure(ffmpeg::errorText("Cannot read the movie", rc));
    return {};
}

// The pictures decoded and encoded afresh, frame by frame.
Done encodePictures(const std::shared_ptr<AssetTrack>& video, const MediaTime& frame, MovieFileWriter& writer,
                    MediaJob::Context& context) {
    TrackFrameSource source(video);
    const MediaTimeRange range = video->timeRange();
    // Rounds to the nearest whole number of frames, with a minimum of one: 10.01 s at 1/30 s gives
    // 300.3 and so 300 frames.
    const int64_t frames = std::max<int64_t>(1, int64_t(range.duration.seconds() / frame.seconds() + 0.5));
    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("Cancelled");
        // Each time is computed from k rather than summed up, so rounding errors do not build up.
        // The output has a steady rate: at 1/30 s, k = 45 asks for the picture 1.5 s after the
        // start.
        const AVFrame* picture = source.frameAt(range.start + frame * k);
        if (!picture) return failure(source.error().isEmpty() ? "Cannot decode the movie" : source.error());
        if (!writer.appendDecodedFrame(picture)) return failure(writer.error());
        context.setProgress(double(k + 1) / double(frames));
    }
    return {};
}

// Writes the pictures of `movie` to `output` with `song` (when given) under them, fading out over
// the last `fadeOutSeconds`.
Done writeMovie(const Url& movie, const Url& song, double fadeOutSeconds, const Url& output,
                MediaJob::Context& context) {
    // inDocuments returns an empty location when the folder does not exist, and that case is
    // reported here, before the movie is opened.
    if (output.isEmpty()) return failure("No documents folder to write the movie into");
    const auto asset = UrlAsset::assetWithURL(movie);
    const Result<std::shared_ptr<AssetTrack>> video = firstTrack(*asset, MediaType::Video, movie);
    if (!video) return failure(video.error());
    Result<ffmpeg::StreamInput> input =
        ffmpeg::openStreamInput(movie.path(), AVMEDIA_TYPE_VIDEO, (*video)->streamIndex());
    if (!input) return failure(input.error());
    // The stream belongs to input, and options.copiedVideo may point at it. input is declared
    // before the writer and therefore destroyed after it; keep that order.
    const AVStream* stream = input->input->streams[input->stream];
    const bool copy = stream->codecpar->codec_id == AV_CODEC_ID_H264;

    MovieFileWriter::Options options = movieOptions(output, **video);
    if (copy) {
        options.copiedVideo = stream;
    } else {
        // Rounded down to even sides, as 4:2:0 video needs, and never below 2: a width of 853
        // becomes 852.
        options.width = std::max(2, int((*video)->naturalSize().width()) / 2 * 2);
        options.height = std::max(2, int((*video)->naturalSize().height()) / 2 * 2);
        const float rate = (*video)->nominalFrameRate();
        // A rate of 25 gives 3600/90000 s per frame; an unknown rate falls back to 30 frames a
        // second.
        options.frameDuration = rate > 0 ? MediaTime::fromSeconds(1.0 / rate, 90000) : MediaTime(1, 30);
    }
    MovieFileWriter writer(options);
    // The sound is attached before the first picture is appended. With an empty song the writer
    // gets no audio source, which is how the silent copy is made.
    if (!song.isEmpty()) {
        // Laid over the whole movie; the writer cuts it where the pictures end.
        Result<std::unique_ptr<AudioSource>> sound =
            SongLayout::makeSongSource(song, asset->duration(), fadeOutSeconds);
        if (!sound) return failure(sound.error());
        writer.setAudioSource(std::move(sound).value());
    }
    const Done pictures = copy ? copyPictures(stream, input->input.get(), writer, context)
                               : encodePictures(*video, options.frameDuration, writer, context);
    if (!pictures) return pictures;
    // Cancellation is tested first, so a cancel that arrives after the last picture still keeps
    // finish() from running.
    if (context.isCancelled() || !writer.finish()) return failure(writer.error());
    return {};
}

// The name is appended without a separator, so the folder path has to end in one.
Url inDocuments(const QString& name) {
    const QString folder = Paths::documentsDirectory();
    if (!QDir(folder).exists()) return {};
    return Url::fileURLWithPath(folder + name);
}

} // namespace

namespace AudioExport {

// Both texts go into a single arg call, so a "%2" inside a song's name is not taken for a
// placeholder.
QString unableToCreateExporter(const Url& song, const QString& why) {
    return QString("Unable to create an exporter for \"%1\": %2").arg(song.lastPathComponent(), why);
}

// Goes from cheap to costly: a sound track must exist, its duration must be above zero, and then a
// first block is really decoded. Later damage in the file is not detected.
Done checkSong(const Url& song) {
    const auto asset = UrlAsset::assetWithURL(song);
    const Result<std::shared_ptr<AssetTrack>> track = firstTrack(*asset, MediaType::Audio, song);
    if (!track) return failure(track.error());
    if (!((*track)->timeRange().duration > MediaTime::zero()))
        return failure("The song is empty: " + song.path());
    // A file can look like sound and still hold nothing that decodes.
    AudioFileDecoder decoder(song, (*track)->streamIndex());
    std::array<float, 1024> left, right;
    // read returns 0 both at the end and on failure, so the decoder's error decides which message
    // is given.
    if (decoder.read(left.data(), right.data(), int(left.size())) <= 0)
        return failure(decoder.error().isEmpty() ? "No sound could be decoded from " + song.path()
                                                 : decoder.error());
    return {};
}

// Returns a session that is configured but not started; null is passed on when the preset cannot
// serve the song.
std::shared_ptr<AssetExportSession> exportAudioToM4A(const Url& song, const Url& output) {
    auto session =
        AssetExportSession::exportSessionWithAsset(UrlAsset::assetWithURL(song), ExportPreset::AppleM4A);
    if (!session) return nullptr;
    session->setOutputURL(output);
    session->setOutputFileType(FileType::AppleM4A);
    return session;
}

// The addresses are captured by value because the job's function runs after this call has
// returned. The empty song selects the path without sound.
std::unique_ptr<MediaJob> exportVideoTrackOnly(const Url& movie, const Url& output) {
    return std::make_unique<MediaJob>("Copying the pictures", [movie, output](MediaJob::Context& context) {
        return writeMovie(movie, Url(), 0, output, context);
    });
}

std::unique_ptr<MediaJob> mergeSongIntoMovie(const Url& movie, const Url& song, const Url& output,
                                             double fadeOutSeconds) {
    return std::make_unique<MediaJob>("Laying the song under the movie",
                                      [movie, song, output, fadeOutSeconds](MediaJob::Context& context) {
                                          return writeMovie(movie, song, fadeOutSeconds, output, context);
                                      });
}

// The export session refuses an existing file, so a fresh UUID for each call keeps successive
// exports from colliding.
Url newSongExportURL() {
    return Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string()).appendingPathExtension("m4a");
}

// The name is fixed, so a new silent copy takes the place of the previous one.
Url silentCopyURL() {
    return inDocuments("FinalVideo.mp4");
}

Url mergedMovieURL() {
    return inDocuments("fileName.m4v");
}

} // namespace AudioExport
