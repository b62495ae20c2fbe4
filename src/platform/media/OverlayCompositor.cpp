/*
 * Lays still images over every picture of a movie and writes the result to a new temporary file.
 * An item holds the movie's address, its picture size and the images; the processor wraps it in a
 * background job, one at a time, and hands the outcome to the completion. Inside the job the
 * images are flattened once into a transparent picture, turned into an overlay in the movie's
 * colour space when the first frame arrives, and blended onto a copy of each decoded frame before
 * encoding. The sound is copied from the source without passing through the loop.
 */
#include "platform/media/OverlayCompositor.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/Asset.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/TrackFrameSource.h"
#include "platform/media/YuvOverlay.h"

#include <QPainter>

namespace {

MediaTime frameDurationOf(const AssetTrack& track) {
    // A track without a known rate is treated as 30 frames a second. Otherwise the rate is
    // inverted into a fraction with terms up to a million: 25 gives 1/25 s.
    if (track.nominalFrameRate() <= 0) return MediaTime(1, 30);
    const AVRational frame = av_d2q(1.0 / track.nominalFrameRate(), 1000000);
    return MediaTime(frame.num, frame.den);
}

// Every element drawn once into a transparent picture of `size`, the elements'
// frames scaled from the track's natural size to it.
QImage drawElements(const std::vector<OverlayImageElement>& elements, QSize natural, QSize size) {
    QImage overlay(size, QImage::Format_ARGB32_Premultiplied);
    // A picture that could not be allocated comes back null, and the caller reports it.
    if (overlay.isNull()) return overlay;
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Element frames are in the movie's natural pixels, while the output may be a pixel smaller to
    // be even: a width of 1081 drawn into 1080 is scaled by 1080/1081.
    painter.scale(double(size.width()) / natural.width(), double(size.height()) / natural.height());
    for (const auto& element : elements)
        if (!element.image.isNull() && element.frame.isValid())
            painter.drawImage(element.frame, element.image);
    return overlay;
}

// The whole work, on a pool thread: decode, cover, encode, with the sound copied.
Done compose(const OverlayMediaItem& item, const Url& output, MediaJob::Context& context) {
    const auto asset = UrlAsset::assetWithURL(item.url());
    const auto videoTracks = asset->tracksWithMediaType(MediaType::Video);
    if (videoTracks.empty()) return failure("No pictures in " + item.url().path());
    const auto& video = videoTracks.front();
    const QSize natural = item.naturalSize();
    // The lower bound also protects the scaling in drawElements, which divides by these sides.
    if (natural.width() < 1 || natural.height() < 1 || natural.width() > 8192 || natural.height() > 8192)
        return failure("The movie's picture size is not supported");

    MovieFileWriter::Options options;
    options.url = output;
    options.fileType = FileType::MPEG4;
    options.encoder = EncoderSettings::forPreset(ExportPreset::HighestQuality);
    options.width = std::max(2, natural.width() / 2 * 2);
    options.height = std::max(2, natural.height() / 2 * 2);
    options.frameDuration = frameDurationOf(*video);
    options.displayTransform = video->preferredTransform();
    // The output name is freshly generated by process, so no older file is expected there to
    // replace.
    options.replaceExisting = false;
    MovieFileWriter writer(options);
    const auto audioTracks = asset->tracksWithMediaType(MediaType::Audio);
    if (!audioTracks.empty()) writer.copySoundFrom(item.url(), audioTracks.front()->streamIndex());

    const QImage elements = drawElements(item.elements(), natural, QSize(options.width, options.height));
    if (elements.isNull()) return failure("Out of memory for the overlay");
    std::optional<YuvOverlay> overlay;
    WritablePicture picture(options.width, options.height);
    TrackFrameSource source(video);
    const MediaTime duration = video->timeRange().duration;
    // Whole-number division rounded to the nearest, and at least one frame: 10 s at 1/30 s a frame
    // gives 300.
    const int64_t frames = std::max<int64_t>(
        1, av_rescale_rnd(duration.value(), options.frameDuration.timescale(),
                          int64_t(duration.timescale()) * options.frameDuration.value(), AV_ROUND_NEAR_INF));
    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("Cancelled");
        // Counted from the track's own start, which need not be zero.
        const MediaTime time = video->timeRange().start + options.frameDuration * k;
        const AVFrame* decoded = source.frameAt(time);
        // A missing picture ends the whole job here, at any frame; the previous one is not held in
        // its place.
        if (!decoded)
            return failure(source.error().isEmpty() ? "No picture at " + QString::number(time.seconds())
                                                    : source.error());
        // The decoded frame belongs to the source and is read-only, so the blending is done on a
        // copy.
        AVFrame* frame = picture.copy(decoded);
        if (!frame) return failure("Out of memory for the pictures");
        if (!overlay) {
            // The colour matrix is the source's, known from its first picture.
            Result<YuvOverlay> made = YuvOverlay::fromImage(elements, AVColorSpace(decoded->colorspace));
            if (!made) return failure(made.error());
            overlay = std::move(made).value();
        }
        // Must come before the frame is appended, since the encoder takes the pixels as they are
        // at that point.
        overlay->blendOnto(frame);
        if (!writer.appendDecodedFrame(frame)) return failure(writer.error());
        context.setProgress(double(k + 1) / double(frames));
    }
    if (context.isCancelled() || !writer.finish()) return failure(writer.error());
    return {};
}

} // namespace

std::shared_ptr<OverlayMediaItem> OverlayMediaItem::fromUrl(const Url& movie) {
    const auto asset = UrlAsset::assetWithURL(movie);
    const auto videoTracks = asset->tracksWithMediaType(MediaType::Video);
    // Null stands for a movie that cannot be composed: one without a video track, or whose size
    // rounds to nothing.
    if (videoTracks.empty()) return nullptr;
    const QSize size = videoTracks.front()->naturalSize().toSize();
    if (size.isEmpty()) return nullptr;
    return std::shared_ptr<OverlayMediaItem>(new OverlayMediaItem(movie, size));
}

void OverlayMediaItem::addElements(std::vector<OverlayImageElement> elements) {
    for (auto& element : elements)
        elements_.push_back(std::move(element));
}

Done OverlayProcessor::process(std::shared_ptr<OverlayMediaItem> item, Completion completion) {
    if (!item) return failure("No movie to lay the pictures over");
    // A refusal comes back only as the returned failure; the completion is not called for it. A
    // finished job stays in job_ until the next call replaces it.
    if (job_ && !job_->isFinished()) return failure("A composition is already running");
    const Url output = Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string() + ".mp4");
    // The job shares ownership of the item, so the caller may let go of it while the work runs.
    job_ = std::make_unique<MediaJob>("Composing the movie", [item, output](MediaJob::Context& context) {
        return compose(*item, output, context);
    });
    // Set before the start so that even a very short job finds its handler. The completion gets
    // the output's address on success and an empty one after a failure or cancel; the finished
    // file is then the receiver's to move or delete.
    job_->onFinished = [output, completion = std::move(completion)](const MediaJob& job) {
        if (completion) completion(job.status() == MediaJob::Status::Completed ? output : Url(), job);
    };
    job_->start();
    return {};
}
