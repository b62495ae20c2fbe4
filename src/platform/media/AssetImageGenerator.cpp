/*
 * Produces one still at a time: the constructor keeps a frame source for the first video track,
 * and each request checks the time, fetches the decoded frame, converts it to RGB32 and, when
 * asked, turns it upright. The frame source and the scaler persist between calls, so a request
 * changes shared state and the object has no locking of its own.
 */
#include "platform/media/AssetImageGenerator.h"

#include <QTransform>

AssetImageGenerator::AssetImageGenerator(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {
    const auto tracks = asset_->tracksWithMediaType(MediaType::Video);
    if (!tracks.empty()) frames_.emplace(tracks.front());
}

Result<QImage> AssetImageGenerator::copyImageAtTime(const MediaTime& time, MediaTime* actualTime) {
    if (!frames_) return failure(asset_->error().isEmpty() ? "The asset has no pictures" : asset_->error());
    const MediaTimeRange range = frames_->track().timeRange();
    // The end is exclusive: for a track covering 0 to 5 s, 4.9 s is accepted and 5 s is refused.
    if (!time.isNumeric() || time < MediaTime::zero() || time >= range.end())
        return failure(QString("No picture at %1 s: the movie lasts %2 s")
                           .arg(time.seconds())
                           .arg(range.end().seconds()));
    const AVFrame* frame = frames_->frameAt(time, actualTime);
    if (!frame) return failure(frames_->error().isEmpty() ? "No picture at that time" : frames_->error());

    QImage image = ffmpeg::makeScalerImage(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull()) return failure("Out of memory for the picture");
    // sws_getCachedContext reuses the context when size and format match and otherwise frees it,
    // so ownership is released first to avoid a double free.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       AVPixelFormat(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return failure("Cannot convert the picture");
    ffmpeg::setYuvMatrix(scaler_.get(), frame->colorspace, frame->height, false);
    uint8_t* planes[1] = {image.bits()};
    const int strides[1] = {int(image.bytesPerLine())};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    if (!appliesPreferredTrackTransform || frames_->track().preferredTransform().isIdentity()) return image;
    // Only the turn and flip matter for a still; QImage::transformed places the result at the origin.
    const AffineTransform t = frames_->track().preferredTransform();
    // A quarter turn swaps the sides: 1920x1080 comes out as 1080x1920.
    return image.transformed(QTransform(t.a, t.b, t.c, t.d, 0, 0));
}
