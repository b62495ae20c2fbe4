#include "platform/media/MovieSizeFit.h"

#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/FrameTiming.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/VideoFrameReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Two-pass encoding lands within about a percent of its average: aim this far below the size.
constexpr double sizeMargin = 0.985;
// Second passes again at most this many times when a movie misses the size.
constexpr int maxCorrections = 2;
// Bits per pixel and frame below which a picture of that size turns blocky.
constexpr double neededBitsPerPixel = 0.06;
// Below this the pictures are not worth sending, whatever their size.
constexpr int64_t lowestVideoBitRate = 150'000;

// The bytes of stream `index` as stored in `source`: from the file's index, which lists every packet
// of a movie, without reading the file through; read through when there is no index.
Result<int64_t> storedBytes(const Url& source, int index) {
    Result<ffmpeg::InputPtr> input = ffmpeg::openInput(source.path());
    if (!input) return failure(input.error());
    if (index < 0 || index >= int((*input)->nb_streams)) return failure("No such stream in " + source.path());
    const AVStream* stream = (*input)->streams[index];
    if (const int entries = avformat_index_get_entries_count(stream); entries > 0) {
        int64_t bytes = 0;
        for (int i = 0; i < entries; ++i)
            bytes += avformat_index_get_entry(const_cast<AVStream*>(stream), i)->size;
        return bytes;
    }
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    if (!packet) return failure("Out of memory");
    int64_t bytes = 0;
    while (av_read_frame(input->get(), packet.get()) >= 0) {
        if (packet->stream_index == index) bytes += packet->size;
        av_packet_unref(packet.get());
    }
    return bytes;
}

struct Source {
    std::shared_ptr<UrlAsset> asset;
    const AssetTrack* video = nullptr;
    const AssetTrack* sound = nullptr;
};

Result<Source> open(const Url& source) {
    Source opened{UrlAsset::assetWithURL(source)};
    if (!opened.asset->error().isEmpty()) return failure(opened.asset->error());
    const auto pictures = opened.asset->tracksWithMediaType(MediaType::Video);
    if (pictures.empty()) return failure(source.path() + " holds no pictures");
    opened.video = pictures.front().get();
    const auto sounds = opened.asset->tracksWithMediaType(MediaType::Audio);
    if (!sounds.empty()) opened.sound = sounds.front().get();
    return opened;
}

int even(double length) {
    return std::max(2, int(length) / 2 * 2);
}

// One pass over every picture of `source` into `writer`; progress from `done` to `done + share`.
Done encodePictures(const Url& source, const Source& opened, MovieFileWriter& writer,
                    const MediaTime& frameDuration, MediaJob::Context& context, double done, double share) {
    VideoFrameReader reader(source, opened.video->streamIndex());
    if (!reader.isOpen()) return failure(reader.error());
    const int64_t frames = std::max<int64_t>(1, frameCountFor(opened.asset->duration(), frameDuration));
    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("Making the movie smaller was cancelled");
        const AVFrame* frame = reader.frameAt(frameDuration * k);
        if (!frame) return failure(reader.error());
        if (!writer.appendDecodedFrame(frame)) return failure(writer.error());
        context.setProgress(done + share * double(k + 1) / double(frames));
    }
    if (!writer.finish()) return failure(writer.error());
    return {};
}

} // namespace

Result<MovieSizeFit::Plan> MovieSizeFit::plan(const Url& source, int64_t maxBytes) {
    Result<Source> opened = open(source);
    if (!opened) return failure(opened.error());
    const AssetTrack& video = *opened->video;
    Plan plan;
    plan.width = even(video.naturalSize().width());
    plan.height = even(video.naturalSize().height());
    const int64_t sourceBytes = QFileInfo(source.path()).size();
    if (sourceBytes <= maxBytes) {
        plan.keepsSource = true;
        plan.expectedBytes = sourceBytes;
        return plan;
    }
    int64_t soundBytes = 0;
    if (opened->sound) {
        Result<int64_t> stored = storedBytes(source, opened->sound->streamIndex());
        if (!stored) return failure(stored.error());
        soundBytes = *stored;
    }
    const double seconds = opened->asset->duration().seconds();
    const MediaTime frameDuration = frameDurationOf(video);
    const double framesPerSecond = 1 / frameDuration.seconds();
    // The file's own tables: a header and some bytes per picture and per sound packet.
    const int64_t tables = 4096 + int64_t(std::ceil(seconds * (framesPerSecond + 47) * 16));
    const double target = double(maxBytes) * sizeMargin;
    plan.videoBitRate = int64_t((target - double(soundBytes + tables)) * 8 / seconds);
    if (seconds <= 0 || plan.videoBitRate < lowestVideoBitRate)
        return failure(
            QString("The movie is too long to fit in %1 MB").arg(double(maxBytes) / 1e6, 0, 'f', 1));
    const double needed = double(plan.width) * plan.height * framesPerSecond * neededBitsPerPixel;
    if (plan.videoBitRate < needed) {
        const double scale = std::sqrt(plan.videoBitRate / needed);
        plan.width = even(plan.width * scale);
        plan.height = even(plan.height * scale);
    }
    plan.otherBytes = soundBytes + tables;
    plan.expectedBytes = int64_t(target);
    return plan;
}

Done MovieSizeFit::fitMovie(const Url& source, int64_t maxBytes, const Url& destination,
                            MediaJob::Context& context) {
    Result<Plan> planned = plan(source, maxBytes);
    if (!planned) return failure(planned.error());
    if (planned->keepsSource) {
        QFile::remove(destination.path());
        if (!QFile::copy(source.path(), destination.path()))
            return failure("Cannot write " + destination.path());
        context.setProgress(1);
        return {};
    }
    Result<Source> opened = open(source);
    if (!opened) return failure(opened.error());
    QTemporaryDir work;
    if (!work.isValid()) return failure("No room for the first pass: " + work.errorString());

    MovieFileWriter::Options options;
    options.width = planned->width;
    options.height = planned->height;
    options.frameDuration = frameDurationOf(*opened->video);
    options.displayTransform = opened->video->preferredTransform();
    options.encoder.averageVideoBitRate = planned->videoBitRate;
    options.encoder.passStatistics = QDir(work.path()).filePath("pass").toStdString();
    // The first pass learns where the bits are needed; its movie is thrown away.
    options.url = Url::fileURLWithPath(QDir(work.path()).filePath("first-pass.mp4"));
    options.encoder.pass = 1;
    {
        MovieFileWriter firstPass(options);
        if (Done passed = encodePictures(source, *opened, firstPass, options.frameDuration, context, 0, 0.5);
            !passed)
            return passed;
    }
    // The second pass spends the bits; a movie that still misses the size by more than the encoder's
    // usual error (simple pictures leave bits unspent) is encoded again at a rate set by the miss.
    options.url = destination;
    options.encoder.pass = 2;
    const auto within = [maxBytes](int64_t bytes) { return bytes <= maxBytes && bytes >= maxBytes * 0.97; };
    for (int attempt = 0;; ++attempt) {
        // Progress: the first pass to a half, the second to 0.9, a correction a twentieth each.
        const double done = attempt == 0 ? 0.5 : 0.85 + 0.05 * attempt, share = attempt == 0 ? 0.4 : 0.05;
        MovieFileWriter secondPass(options);
        if (opened->sound) secondPass.copySoundFrom(source, opened->sound->streamIndex());
        if (Done passed =
                encodePictures(source, *opened, secondPass, options.frameDuration, context, done, share);
            !passed)
            return passed;
        const int64_t bytes = QFileInfo(destination.path()).size();
        if (within(bytes) || (attempt == maxCorrections && bytes <= maxBytes)) return {};
        if (attempt == maxCorrections) {
            QFile::remove(destination.path());
            return failure(
                QString("The movie came out larger than %1 MB").arg(double(maxBytes) / 1e6, 0, 'f', 1));
        }
        const double pictureBytes = std::max<double>(1, double(bytes - planned->otherBytes));
        const double wantedBytes = double(planned->expectedBytes - planned->otherBytes);
        options.encoder.averageVideoBitRate =
            int64_t(double(options.encoder.averageVideoBitRate) * wantedBytes / pictureBytes);
    }
}

std::unique_ptr<MediaJob> MovieSizeFit::makeJob(const Url& source, int64_t maxBytes, const Url& destination) {
    return std::make_unique<MediaJob>("Making the movie smaller",
                                      [source, maxBytes, destination](MediaJob::Context& context) {
                                          return fitMovie(source, maxBytes, destination, context);
                                      });
}
