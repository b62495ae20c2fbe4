/*
 * Exports an asset to a movie or sound file as a MediaJob. The job calls run(), which settles the
 * file type, the time range and the writer's options, hands the first audio track to the writer as
 * a source it reads from, and lets writeMovie() append the pictures one by one. A sound-only
 * export has no picture loop, so its audio source reports progress and watches for cancelling
 * instead. Status, progress and error are read back from the job.
 */
#include "platform/media/AssetExportSession.h"

#include "platform/media/AudioTimeline.h"
#include "platform/media/FrameTiming.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/TrackFrameSource.h"
#include "platform/media/VideoCompositor.h"

#include <QFileInfo>

namespace {

// Reports how much of the sound has been read, for sound-only exports, and
// stops the writer when the job is cancelled.
class ProgressCountingSource : public AudioSource {
  public:
    // The context and the writer are held by reference and must outlive this source, which the
    // writer itself owns in run(). A total of at least 1 keeps the division in read() defined.
    ProgressCountingSource(std::unique_ptr<AudioSource> source, int64_t total, MediaJob::Context& context,
                           MovieFileWriter& writer)
        : source_(std::move(source)), total_(std::max<int64_t>(total, 1)), context_(context),
          writer_(writer) {}
    int read(float* left, float* right, int count) override {
        if (context_.isCancelled()) writer_.cancel();
        const int got = source_->read(left, right, count);
        done_ += got;
        // Capped because the writer may read past the expected total; 24000 of 48000 samples give
        // 0.5.
        context_.setProgress(std::min(1.0, double(done_) / double(total_)));
        return got;
    }
    QString error() const override { return source_->error(); }

  private:
    std::unique_ptr<AudioSource> source_;
    int64_t total_;
    int64_t done_ = 0;
    MediaJob::Context& context_;
    MovieFileWriter& writer_;
};

// The largest picture side the encoder and the compositor handle.
constexpr int kMaximumRenderSide = 8192;

} // namespace

std::shared_ptr<AssetExportSession> AssetExportSession::exportSessionWithAsset(std::shared_ptr<Asset> asset,
                                                                               ExportPreset preset) {
    if (!asset) return nullptr;
    const bool hasAudio = !asset->tracksWithMediaType(MediaType::Audio).empty();
    const bool hasVideo = !asset->tracksWithMediaType(MediaType::Video).empty();
    // The sound preset needs an audio track, while the others accept an asset with either kind;
    // without a match there is no session.
    if (preset == ExportPreset::AppleM4A ? !hasAudio : !(hasAudio || hasVideo)) return nullptr;
    return std::shared_ptr<AssetExportSession>(new AssetExportSession(std::move(asset), preset));
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
    if (job_) return; // an export runs only once
    // The job calls back through a bare this, so the session has to stay alive while run() is
    // going.
    job_ = std::make_unique<MediaJob>("Exporting the movie",
                                      [this](MediaJob::Context& context) { return run(context); });
    job_->onFinished = [completion = std::move(completion)](const MediaJob&) {
        if (completion) completion();
    };
    // A cancel asked for before there was a job is handed over here, ahead of start().
    if (cancelledEarly_) job_->cancel();
    job_->start();
}

void AssetExportSession::cancelExport() {
    if (job_)
        job_->cancel();
    else
        cancelledEarly_ = true;
}

AssetExportSessionStatus AssetExportSession::status() const {
    if (!job_) return AssetExportSessionStatus::Unknown;
    switch (job_->status()) {
    case MediaJob::Status::Ready:
        return AssetExportSessionStatus::Waiting;
    case MediaJob::Status::Running:
        return AssetExportSessionStatus::Exporting;
    case MediaJob::Status::Completed:
        return AssetExportSessionStatus::Completed;
    case MediaJob::Status::Failed:
        return AssetExportSessionStatus::Failed;
    case MediaJob::Status::Cancelled:
        return AssetExportSessionStatus::Cancelled;
    }
    return AssetExportSessionStatus::Unknown;
}

QString AssetExportSession::error() const {
    if (!job_) return {};
    // A cancelled run may come back with the writer's message or its own, so one fixed text stands
    // in for both.
    return job_->status() == MediaJob::Status::Cancelled ? "The export was cancelled" : job_->error();
}

float AssetExportSession::progress() const {
    return job_ ? float(job_->progress()) : 0.0f;
}

Done AssetExportSession::run(MediaJob::Context& context) const {
    if (outputURL_.isEmpty()) return failure("No output location");
    // A type set by the caller wins over the one the extension suggests.
    const std::optional<FileType> fileType =
        outputFileType_ ? outputFileType_ : fileTypeForExtension(outputURL_.pathExtension());
    if (!fileType) return failure("No output file type for " + outputURL_.path());
    const bool soundOnly = preset_ == ExportPreset::AppleM4A;
    // Refuses a mismatch in both directions: the sound preset with a movie type, and a movie
    // preset with the sound type.
    if (soundOnly != (*fileType == FileType::AppleM4A))
        return failure("The preset cannot write this file type");
    if (!replaceExisting_ && QFileInfo::exists(outputURL_.path()))
        return failure("A file already exists at " + outputURL_.path());
    // Runs only after the checks above have passed and before the tracks are looked up; its
    // failure ends the export with its own reason.
    if (prepare_)
        if (Done prepared = prepare_(); !prepared) return prepared;

    const auto videoTracks = asset_->tracksWithMediaType(MediaType::Video);
    const auto audioTracks = asset_->tracksWithMediaType(MediaType::Audio);
    // A sound file starts with its first sample: an MP3's track starts where its decoder's start
    // padding (LAME's encoder delay) ends, and that padding is not part of the song.
    const MediaTimeRange whole = soundOnly && !audioTracks.empty()
                                     ? audioTracks.front()->timeRange()
                                     : MediaTimeRange{MediaTime::zero(), asset_->duration()};
    MediaTimeRange range = whole;
    // Cuts the wanted range to what exists: of 0–10 s, a request for 8–15 s gives 8–10 s, and one
    // for 12–15 s gives a zero duration that is refused below. An invalid range, such as one with
    // an infinite duration, exports the whole.
    if (timeRange_.isValid()) {
        const MediaTime start = std::max(timeRange_.start, whole.start);
        const MediaTime end = std::min(timeRange_.end(), whole.end());
        range = {start, end > start ? end - start : MediaTime::zero()};
    }
    if (!(range.duration > MediaTime::zero())) return failure("The time range holds nothing to export");

    // Null means that no pictures are written, and the choices below all hang on it: the encoder's
    // video switch, the picture size, the audio source and the call of writeMovie().
    const AssetTrack* video = soundOnly || videoTracks.empty() ? nullptr : videoTracks.front().get();

    MovieFileWriter::Options options;
    options.url = outputURL_;
    options.fileType = *fileType;
    options.encoder = EncoderSettings::forPreset(preset_);
    options.encoder.video = video != nullptr;
    options.indexAtFront = indexAtFront_;
    options.replaceExisting = replaceExisting_;
    std::optional<VideoCompositor> compositor;
    if (video && videoComposition_) {
        compositor.emplace(*videoComposition_);
        if (compositor->width() > kMaximumRenderSide || compositor->height() > kMaximumRenderSide)
            return failure(QString("The render size %1×%2 is too large")
                               .arg(compositor->width())
                               .arg(compositor->height()));
        options.width = compositor->width();
        options.height = compositor->height();
        options.frameDuration = videoComposition_->frameDuration;
    } else if (video) {
        // Rounds each side down to an even number, with 2 as the least: 1081 becomes 1080 and 1
        // becomes 2.
        options.width = std::max(2, int(video->naturalSize().width()) / 2 * 2);
        options.height = std::max(2, int(video->naturalSize().height()) / 2 * 2);
        options.frameDuration = frameDurationOf(*video);
        // The pictures keep their stored orientation here, and the turn travels along as the
        // display transform.
        options.displayTransform = video->preferredTransform();
    }
    MovieFileWriter writer(options);
    if (!audioTracks.empty()) {
        auto sound =
            std::make_unique<AudioTimeline>(audioTracks.front()->segments(), range.start, range.duration);
        // With pictures, writeMovie() reports the progress and checks for cancelling, so the sound
        // goes in unwrapped; alone, it needs the counting source.
        if (video)
            writer.setAudioSource(std::move(sound));
        else
            writer.setAudioSource(std::make_unique<ProgressCountingSource>(
                std::move(sound), AudioTimeline::sampleAt(range.duration), context, writer));
    }
    if (video) {
        const Done written =
            writeMovie(writer, options, range, *video, compositor ? &*compositor : nullptr, context);
        if (!written) return written;
    }
    // finish() is not called once the job is cancelled.
    if (context.isCancelled() || !writer.finish()) return failure(writer.error());
    return {};
}

Done AssetExportSession::writeMovie(MovieFileWriter& writer, const MovieFileWriter::Options& options,
                                    const MediaTimeRange& range, const AssetTrack& video,
                                    VideoCompositor* compositor, MediaJob::Context& context) const {
    // One source per video track serves the whole loop. The list must not grow after this, because
    // sourceFor() hands out pointers into it.
    std::vector<TrackFrameSource> sources;
    for (const auto& track : asset_->tracksWithMediaType(MediaType::Video))
        sources.emplace_back(track);
    // An ID that no video track has gives null, which the compositor receives as a missing frame.
    // The track passed as video comes from the same asset, so its source is found.
    auto sourceFor = [&](int trackID) -> TrackFrameSource* {
        for (auto& source : sources)
            if (source.track().trackID() == trackID) return &source;
        return nullptr;
    };
    const MediaTime frameDuration = options.frameDuration;
    // A range shorter than one frame still gets one picture.
    const int64_t frames = std::max<int64_t>(1, frameCountFor(range.duration, frameDuration));
    QImage black;

    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("The export was cancelled");
        // Multiplying from the start keeps rounding from piling up over the frames: at 1/30 s,
        // frame 45 is 45/30, exactly 1.5 s in.
        const MediaTime time = range.start + frameDuration * k;
        bool ok;
        if (compositor) {
            const auto frameForTrack = [&](int trackID) -> const AVFrame* {
                TrackFrameSource* source = sourceFor(trackID);
                return source ? source->frameAt(time) : nullptr;
            };
            // A frame returned here goes to the writer as decoded, and render() is skipped for
            // this time.
            if (const AVFrame* covered = compositor->coverDecodedFrame(time, frameForTrack)) {
                ok = writer.appendDecodedFrame(covered);
            } else {
                const QImage& picture = compositor->render(time, frameForTrack);
                ok = writer.appendFrame(picture.constBits(), int(picture.bytesPerLine()));
            }
        } else if (const AVFrame* frame = sourceFor(video.trackID())->frameAt(time)) {
            ok = writer.appendDecodedFrame(frame);
        } else {
            // A gap in the track shows black.
            if (black.isNull()) {
                // Made at the first gap and reused for later ones.
                black = QImage(options.width, options.height, QImage::Format_RGBA8888);
                black.fill(Qt::black);
            }
            ok = writer.appendFrame(black.constBits(), int(black.bytesPerLine()));
        }
        // Looked at even when the append worked, so that a missing frame caused by a read error
        // ends the export rather than passing as a gap. It comes before the writer's error, so the
        // source's reason is the one reported.
        for (const auto& source : sources)
            if (!source.error().isEmpty()) return failure(source.error());
        if (!ok) return failure(writer.error());
        // Counts the frame just written, so the last one brings the progress to exactly 1.
        context.setProgress(double(k + 1) / double(frames));
    }
    return {};
}
