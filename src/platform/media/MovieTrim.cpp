/*
 * Cuts a movie by walking output frames from zero and asking the first video track for the picture
 * at the range's start plus that many frame durations. The range is first clamped to the movie,
 * and the resulting start and length drive both the pictures and the sound, which keeps them in
 * step. Pictures go to the writer as decoded or by way of the square cropper, and the writer's
 * finish ends the work. The job form runs the same cut on a copy of the settings.
 */
#include "platform/media/MovieTrim.h"

#include "platform/media/Asset.h"
#include "platform/media/AudioTimeline.h"
#include "platform/media/FrameTiming.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/SquarePicture.h"
#include "platform/media/TrackFrameSource.h"

#include <optional>

Done MovieTrim::run(MediaJob::Context& context) const {
    const auto asset = UrlAsset::assetWithURL(source);
    if (!asset->error().isEmpty()) return failure(asset->error());
    const auto videoTracks = asset->tracksWithMediaType(MediaType::Video);
    if (videoTracks.empty()) return failure("The movie has no pictures: " + source.path());
    const AssetTrack& video = *videoTracks.front();

    const MediaTime movieEnd = asset->duration();
    MediaTime start = MediaTime::zero(), end = movieEnd;
    // Clamps to the movie: in a 10 s movie, a range from 8 s lasting 5 s becomes 8 to 10 s.
    if (range.isValid()) {
        start = std::max(range.start, MediaTime::zero());
        end = std::min(range.end(), movieEnd);
    }
    // Also catches a range wholly past the end: starting at 12 s in a 10 s movie, the end is
    // clamped to 10 s and lies before the start.
    if (!(end > start)) return failure("The range holds nothing of the movie");

    const QSize stored(int(video.naturalSize().width()), int(video.naturalSize().height()));
    std::optional<SquarePicture> squares;
    if (square) squares.emplace(stored, video.preferredTransform(), maximumSquareSide);

    MovieFileWriter::Options options;
    options.url = destination;
    options.encoder = EncoderSettings::forPreset(ExportPreset::HighestQuality);
    options.frameDuration = frameDurationOf(video);
    if (squares) {
        // No display transform is set here, because the cropper was given it and turns the pixels
        // themselves; setting it as well would turn the clip twice.
        options.width = options.height = squares->side();
    } else {
        options.width = std::max(2, stored.width() / 2 * 2);
        options.height = std::max(2, stored.height() / 2 * 2);
        options.displayTransform = video.preferredTransform();
    }
    MovieFileWriter writer(options);
    const MediaTime length = end - start;
    if (const auto audioTracks = asset->tracksWithMediaType(MediaType::Audio); !audioTracks.empty())
        writer.setAudioSource(
            std::make_unique<AudioTimeline>(audioTracks.front()->segments(), start, length));

    // Frame k shows the picture at start + k frames; the first request seeks to
    // the keyframe before the start, the rest decode straight on.
    TrackFrameSource pictures(videoTracks.front());
    // Length divided by frame duration, in whole numbers and rounded to the nearest: 5 s at
    // 1001/30000 s a frame is 150000 / 1001 = 149.85, so 150 frames.
    const int64_t frames = std::max<int64_t>(
        1, av_rescale_rnd(length.value(), options.frameDuration.timescale(),
                          int64_t(length.timescale()) * options.frameDuration.value(), AV_ROUND_NEAR_INF));
    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("The trim was cancelled");
        const AVFrame* frame = pictures.frameAt(start + options.frameDuration * k);
        bool written;
        if (!frame) {
            // Past the last picture of the track (its sound may run longer): hold the last one.
            if (k == 0)
                return failure(pictures.error().isEmpty() ? "No picture in the range" : pictures.error());
            // Repeating needs a picture already written, which is why a missing first one fails
            // above.
            written = writer.repeatLastFrame(1);
        } else if (squares) {
            const AVFrame* squared = squares->make(frame);
            if (!squared) return failure("Out of memory for the square picture");
            written = writer.appendDecodedFrame(squared);
        } else {
            written = writer.appendDecodedFrame(frame);
        }
        if (!written) return failure(writer.error());
        context.setProgress(double(k + 1) / double(frames));
    }
    if (context.isCancelled()) return failure("The trim was cancelled");
    if (!writer.finish()) return failure(writer.error());
    return {};
}

std::unique_ptr<MediaJob> MovieTrim::job(const QString& title) const {
    // Captures a copy of the whole trim, so the job does not depend on this object staying alive
    // or unchanged.
    return std::make_unique<MediaJob>(
        title, [trim = *this](MediaJob::Context& context) { return trim.run(context); });
}
