/*
 * Runs a movie through a look on one reusable RGBA picture: each output frame is fetched by time
 * from the source's first video track, converted and scaled into that picture, recoloured in place
 * and handed to the encoder. Sound bypasses the loop, since the writer copies it from the source.
 * Setup, cancellation, decoding and writing all report through the returned Done, and the new
 * movie counts as made only once the writer has finished. The job wrapper holds its own copies of
 * the inputs and runs the same work later.
 */
#include "platform/media/MovieFilter.h"

#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/FrameTiming.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/VideoFrameReader.h"

#include <array>

Done MovieFilter::filterMovie(const Url& source, const LookupFilter& look, const Url& destination,
                              MediaJob::Context& context) {
    const std::shared_ptr<UrlAsset> asset = UrlAsset::assetWithURL(source);
    if (!asset->error().isEmpty()) return failure(asset->error());
    const auto videoTracks = asset->tracksWithMediaType(MediaType::Video);
    if (videoTracks.empty()) return failure(source.path() + " holds no pictures");
    const AssetTrack& video = *videoTracks.front();

    MovieFileWriter::Options options;
    options.url = destination;
    // The pixel size of the source (even, as the encoder needs), never a view's size.
    options.width = std::max(2, int(video.naturalSize().width()) / 2 * 2);
    // Integer division drops an odd last row: 1081 becomes 1080. The floor of 2 keeps a 1-pixel
    // side from becoming 0.
    options.height = std::max(2, int(video.naturalSize().height()) / 2 * 2);
    options.frameDuration = frameDurationOf(video);
    options.displayTransform = video.preferredTransform();
    MovieFileWriter writer(options);
    const MediaTime duration = asset->duration();
    const auto audioTracks = asset->tracksWithMediaType(MediaType::Audio);
    if (!audioTracks.empty()) writer.copySoundFrom(source, audioTracks.front()->streamIndex());

    VideoFrameReader reader(source, video.streamIndex());
    if (!reader.isOpen()) return failure(reader.error());
    QImage picture = ffmpeg::makeScalerImage(options.width, options.height, QImage::Format_RGBA8888);
    if (picture.isNull()) return failure("Out of memory for the pictures");
    ffmpeg::SwsPtr toRgba;
    std::array<int, 4> converting{}; // what toRgba converts from: width, height, format, colour space
    // At least one picture is written, even when the duration rounds to no frames; this also keeps
    // the progress division below from dividing by zero.
    const int64_t frames = std::max<int64_t>(1, frameCountFor(duration, options.frameDuration));
    for (int64_t k = 0; k < frames; ++k) {
        if (context.isCancelled()) return failure("The filter was cancelled");
        // Each time is a multiple of the frame duration rather than a running sum, so rounding
        // cannot build up over a long movie.
        const AVFrame* frame = reader.frameAt(options.frameDuration * k);
        if (!frame) return failure(reader.error());
        const std::array<int, 4> from{frame->width, frame->height, frame->format, frame->colorspace};
        // The converter is tied to the size, format and colour space it was made for, so a stream
        // that changes any of them midway gets a new one.
        if (!toRgba || from != converting) {
            toRgba.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                        options.width, options.height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr,
                                        nullptr, nullptr));
            if (!toRgba) return failure("Cannot convert the pictures of " + source.path());
            // A new context starts with swscale's default coefficients, so the matrix has to be
            // set again after every rebuild.
            ffmpeg::setYuvMatrix(toRgba.get(), frame->colorspace, frame->height, false);
            converting = from;
        }
        // RGBA is packed into a single plane; swscale still takes arrays of four, so the rest stay
        // empty.
        uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(toRgba.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
        look.filterPicture(picture.bits(), int(picture.bytesPerLine()), picture.width(), picture.height());
        if (!writer.appendFrame(picture.constBits(), int(picture.bytesPerLine())))
            return failure(writer.error());
        context.setProgress(double(k + 1) / double(frames));
    }
    // Catches a cancel that arrived during the last picture, before finish completes the movie.
    if (context.isCancelled()) return failure("The filter was cancelled");
    if (!writer.finish()) return failure(writer.error());
    return {};
}

std::unique_ptr<MediaJob> MovieFilter::makeJob(const Url& source, LookupFilter look, const Url& destination) {
    return std::make_unique<MediaJob>(
        "Filtering the movie", [source, look = std::move(look), destination](MediaJob::Context& context) {
            return filterMovie(source, look, destination, context);
        });
}
