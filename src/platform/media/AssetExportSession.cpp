#include "platform/media/AssetExportSession.h"

#include "platform/foundation/Dispatch.h"
#include "platform/media/AudioTimeline.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/TrackFrameSource.h"
#include "platform/media/VideoCompositor.h"

#include <QFileInfo>

namespace {

// Reports how much of the sound has been read, for sound-only exports.
class ProgressCountingSource : public AudioSource {
  public:
    ProgressCountingSource(std::unique_ptr<AudioSource> source, int64_t total, std::atomic<float>& progress)
        : source_(std::move(source)), total_(std::max<int64_t>(total, 1)), progress_(progress) {}
    int read(float* left, float* right, int count) override {
        const int got = source_->read(left, right, count);
        done_ += got;
        progress_ = float(std::min(1.0, double(done_) / double(total_)));
        return got;
    }
    QString error() const override { return source_->error(); }

  private:
    std::unique_ptr<AudioSource> source_;
    int64_t total_;
    int64_t done_ = 0;
    std::atomic<float>& progress_;
};

// The largest picture side the encoder and the compositor handle.
constexpr int kMaximumRenderSide = 8192;

int64_t frameCountFor(const MediaTime& duration, const MediaTime& frameDuration) {
    return av_rescale_rnd(duration.value(), frameDuration.timescale(),
                          int64_t(duration.timescale()) * frameDuration.value(), AV_ROUND_NEAR_INF);
}

MediaTime frameDurationOf(const AssetTrack& track) {
    if (track.nominalFrameRate() <= 0) return MediaTime(1, 30);
    const AVRational frame = av_d2q(1.0 / track.nominalFrameRate(), 1000000);
    return MediaTime(frame.num, frame.den);
}

} // namespace

std::shared_ptr<AssetExportSession> AssetExportSession::exportSessionWithAsset(std::shared_ptr<Asset> asset,
                                                                               ExportPreset preset) {
    if (!asset) return nullptr;
    const bool hasAudio = !asset->tracksWithMediaType(MediaType::Audio).empty();
    const bool hasVideo = !asset->tracksWithMediaType(MediaType::Video).empty();
    if (preset == ExportPreset::AppleM4A ? !hasAudio : !(hasAudio || hasVideo)) return nullptr;
    return std::shared_ptr<AssetExportSession>(new AssetExportSession(std::move(asset), preset));
}

QString AssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
    AssetExportSessionStatus expected = AssetExportSessionStatus::Unknown;
    if (!status_.compare_exchange_strong(expected, AssetExportSessionStatus::Waiting))
        return; // an export runs only once
    dispatch::global(
        dispatch::Qos::UserInitiated, [self = shared_from_this(), completion = std::move(completion)] {
            if (!self->cancelled_) {
                self->status_ = AssetExportSessionStatus::Exporting;
                const QString error = self->run();
                if (self->cancelled_)
                    self->finish(AssetExportSessionStatus::Cancelled, "The export was cancelled");
                else
                    self->finish(error.isEmpty() ? AssetExportSessionStatus::Completed
                                                 : AssetExportSessionStatus::Failed,
                                 error);
            } else {
                self->finish(AssetExportSessionStatus::Cancelled, "The export was cancelled");
            }
            if (completion) completion();
        });
}

void AssetExportSession::cancelExport() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (MovieFileWriter* writer = writer_) writer->cancel();
}

void AssetExportSession::finish(AssetExportSessionStatus status, const QString& error) {
    {
        std::lock_guard lock(mutex_);
        error_ = error;
    }
    if (status == AssetExportSessionStatus::Completed) progress_ = 1.0f;
    status_ = status;
}

QString AssetExportSession::run() {
    if (outputURL_.isEmpty()) return "No output location";
    const std::optional<FileType> fileType =
        outputFileType_ ? outputFileType_ : fileTypeForExtension(outputURL_.pathExtension());
    if (!fileType) return "No output file type for " + outputURL_.path();
    const bool soundOnly = preset_ == ExportPreset::AppleM4A;
    if (soundOnly != (*fileType == FileType::AppleM4A)) return "The preset cannot write this file type";
    if (QFileInfo::exists(outputURL_.path())) return "A file already exists at " + outputURL_.path();

    const MediaTimeRange whole{MediaTime::zero(), asset_->duration()};
    MediaTimeRange range = whole;
    if (timeRange_.isValid()) {
        const MediaTime start = std::max(timeRange_.start, whole.start);
        const MediaTime end = std::min(timeRange_.end(), whole.end());
        range = {start, end > start ? end - start : MediaTime::zero()};
    }
    if (!(range.duration > MediaTime::zero())) return "The time range holds nothing to export";

    const auto videoTracks = asset_->tracksWithMediaType(MediaType::Video);
    const auto audioTracks = asset_->tracksWithMediaType(MediaType::Audio);
    const AssetTrack* video = soundOnly || videoTracks.empty() ? nullptr : videoTracks.front().get();

    MovieFileWriter::Options options;
    options.url = outputURL_;
    options.fileType = *fileType;
    options.encoder = EncoderSettings::forPreset(preset_);
    options.encoder.video = video != nullptr;
    options.indexAtFront = indexAtFront_;
    options.replaceExisting = false;
    std::optional<VideoCompositor> compositor;
    if (video && videoComposition_) {
        compositor.emplace(*videoComposition_);
        if (compositor->width() > kMaximumRenderSide || compositor->height() > kMaximumRenderSide)
            return QString("The render size %1×%2 is too large")
                .arg(compositor->width())
                .arg(compositor->height());
        options.width = compositor->width();
        options.height = compositor->height();
        options.frameDuration = videoComposition_->frameDuration;
    } else if (video) {
        options.width = std::max(2, int(video->naturalSize().width()) / 2 * 2);
        options.height = std::max(2, int(video->naturalSize().height()) / 2 * 2);
        options.frameDuration = frameDurationOf(*video);
        options.displayTransform = video->preferredTransform();
    }
    MovieFileWriter writer(options);
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return "The export was cancelled";
        writer_ = &writer;
    }
    struct Detach {
        AssetExportSession* session;
        ~Detach() {
            std::lock_guard lock(session->mutex_);
            session->writer_ = nullptr;
        }
    } detach{this};

    if (!audioTracks.empty()) {
        auto sound =
            std::make_unique<AudioTimeline>(audioTracks.front()->segments(), range.start, range.duration);
        if (video)
            writer.setAudioSource(std::move(sound));
        else
            writer.setAudioSource(std::make_unique<ProgressCountingSource>(
                std::move(sound), AudioTimeline::sampleAt(range.duration), progress_));
    }
    if (video) {
        const QString error = writeMovie(writer, options, range, *video, compositor ? &*compositor : nullptr);
        if (!error.isEmpty()) return error;
    }
    return writer.finish() ? QString() : writer.error();
}

QString AssetExportSession::writeMovie(MovieFileWriter& writer, const MovieFileWriter::Options& options,
                                       const MediaTimeRange& range, const AssetTrack& video,
                                       VideoCompositor* compositor) {
    std::vector<TrackFrameSource> sources;
    for (const auto& track : asset_->tracksWithMediaType(MediaType::Video))
        sources.emplace_back(track);
    auto sourceFor = [&](int trackID) -> TrackFrameSource* {
        for (auto& source : sources)
            if (source.track().trackID() == trackID) return &source;
        return nullptr;
    };
    const MediaTime frameDuration = options.frameDuration;
    const int64_t frames = std::max<int64_t>(1, frameCountFor(range.duration, frameDuration));
    QImage black;

    for (int64_t k = 0; k < frames; ++k) {
        if (cancelled_) return "The export was cancelled";
        const MediaTime time = range.start + frameDuration * k;
        bool ok;
        if (compositor) {
            const QImage& picture = compositor->render(time, [&](int trackID) -> const AVFrame* {
                TrackFrameSource* source = sourceFor(trackID);
                return source ? source->frameAt(time) : nullptr;
            });
            ok = writer.appendFrame(picture.constBits(), int(picture.bytesPerLine()));
        } else if (const AVFrame* frame = sourceFor(video.trackID())->frameAt(time)) {
            ok = writer.appendDecodedFrame(frame);
        } else {
            // A gap in the track shows black.
            if (black.isNull()) {
                black = QImage(options.width, options.height, QImage::Format_RGBA8888);
                black.fill(Qt::black);
            }
            ok = writer.appendFrame(black.constBits(), int(black.bytesPerLine()));
        }
        for (const auto& source : sources)
            if (!source.error().isEmpty()) return source.error();
        if (!ok) return writer.error();
        progress_ = float(k + 1) / float(frames);
    }
    return {};
}
