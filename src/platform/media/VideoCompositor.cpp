/*
 * Produces output pictures in two ways. render() paints the tracks into video_ and, with an
 * animation tool, paints the layer tree with video_ inside it into output_. coverDecodedFrame()
 * blends a cached overlay onto a copy of the decoded frame and returns null whenever its
 * conditions do not hold, so it is tried first and render() is the fallback. Both walk the tree
 * with drawLayer(), whose overlay pass is switched by members rather than arguments, so one
 * compositor can serve only one call at a time.
 */
#include "platform/media/VideoCompositor.h"

#include <QPainter>
#include <cmath>

namespace {
// Rounds to the nearest even number, but at least 2: 1079 gives 539.5, then 540, then 1080; 0
// gives 2.
int even(double v) {
    return std::max(2, int(std::lround(v / 2)) * 2);
}

// What the caches may hold before they start again; an animation with more
// pictures than fit is scaled (or made into an overlay) again on each pass.
constexpr size_t kContentsCacheBytes = 32u << 20;
constexpr size_t kOverlayCacheBytes = 128u << 20;

// The layers from `layer` down to `target`, both included; empty when `target` is not below it.
bool pathTo(const Layer& layer, const Layer* target, std::vector<const Layer*>& path) {
    // Pushed before the search and popped when it fails, so a branch without the target leaves the
    // path as it was.
    path.push_back(&layer);
    if (&layer == target) return true;
    for (const auto& sublayer : layer.sublayers())
        if (pathTo(*sublayer, target, path)) return true;
    path.pop_back();
    return false;
}

Qt::AspectRatioMode aspectModeFor(ContentsGravity gravity) {
    switch (gravity) {
    case ContentsGravity::Resize:
        return Qt::IgnoreAspectRatio;
    case ContentsGravity::ResizeAspect:
        return Qt::KeepAspectRatio;
    case ContentsGravity::ResizeAspectFill:
        return Qt::KeepAspectRatioByExpanding;
    }
    return Qt::IgnoreAspectRatio;
}

// Lists the contents' cache keys in tree order. A layer without contents adds a key too, so a
// position in the list stands for the same layer at different times.
void collectContents(const Layer& layer, double seconds, std::vector<qint64>& keys) {
    keys.push_back(layer.contentsAt(seconds).cacheKey());
    for (const auto& sublayer : layer.sublayers())
        collectContents(*sublayer, seconds, keys);
}
} // namespace

VideoCompositor::VideoCompositor(VideoComposition composition) : composition_(std::move(composition)) {
    const int w = even(composition_.renderSize.width()), h = even(composition_.renderSize.height());
    // width() and height() read this image, so it must exist before videoFillsOutput() compares
    // the layers' frames with them.
    video_ = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (composition_.animationTool) output_ = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
    // Decided once, and the cached overlays are keyed only by contents and colour space, so the
    // layers' frames, opacity and hidden flags must not change from here on.
    videoFillsOutput_ = videoFillsOutput();
}

bool VideoCompositor::videoFillsOutput() const {
    if (!composition_.animationTool) return true;
    const AnimationTool& tool = *composition_.animationTool;
    std::vector<const Layer*> path;
    if (!tool.parentLayer || !pathTo(*tool.parentLayer, tool.videoLayer.get(), path)) return false;
    const QRectF whole(0, 0, width(), height());
    // Frames are compared with the rounded output size: a render size 101 wide gives an output 102
    // wide, and layers 101 wide then leave the work to render().
    return std::all_of(path.begin(), path.end(), [&](const Layer* layer) {
        return layer->frame == whole && layer->opacity >= 1 && !layer->hidden;
    });
}

const AVFrame* VideoCompositor::coverDecodedFrame(const MediaTime& time, const FrameSource& frameForTrack) {
    if (!videoFillsOutput_) return nullptr;
    const VideoCompositionInstruction* instruction = instructionAt(time);
    if (!instruction || instruction->layerInstructions.size() != 1 ||
        !instruction->layerInstructions.front().transform.isIdentity())
        return nullptr;
    const AVFrame* frame = frameForTrack(instruction->layerInstructions.front().trackID);
    // With equal sizes copy() never has to scale; at most it converts the pixel format.
    if (!frame || frame->width != width() || frame->height != height()) return nullptr;
    if (!covered_) covered_.emplace(width(), height());
    // The blend needs a copy: the decoder may still predict later frames from this one, and the
    // frame source may hand out the same frame again for the next time.
    AVFrame* picture = covered_->copy(frame);
    if (!picture) return nullptr;
    if (composition_.animationTool) {
        const YuvOverlay* overlay = overlayAt(time.seconds(), AVColorSpace(frame->colorspace));
        if (!overlay) return nullptr;
        overlay->blendOnto(picture);
    }
    return picture;
}

const YuvOverlay* VideoCompositor::overlayAt(double seconds, AVColorSpace space) {
    // The colour space is part of the key because the same RGB colour has different YUV values in,
    // say, BT.601 and BT.709.
    std::vector<qint64> key{qint64(space)};
    if (composition_.animationTool->parentLayer)
        collectContents(*composition_.animationTool->parentLayer, seconds, key);
    if (auto found = overlays_.find(key); found != overlays_.end()) return &found->second;

    if (above_.isNull()) above_ = QImage(width(), height(), QImage::Format_ARGB32_Premultiplied);
    if (above_.isNull()) return nullptr;
    above_.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before above_ is read for the conversion.
        QPainter painter(&above_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        aboveVideoOnly_ = true;
        // Contents met while this is false lie below the video and are left out; drawLayer() sets
        // it on reaching the video layer.
        videoDrawn_ = false;
        if (composition_.animationTool->parentLayer)
            drawLayer(painter, *composition_.animationTool->parentLayer, height(), seconds);
        aboveVideoOnly_ = false;
    }
    Result<YuvOverlay> overlay = YuvOverlay::fromImage(above_, space);
    if (!overlay) return nullptr;
    // The cache is emptied as a whole, which ends pointers returned earlier, so an overlay must be
    // used before the next call. One larger than the limit is still stored, alone.
    if (overlayBytes_ + overlay->byteSize() > kOverlayCacheBytes) {
        overlays_.clear();
        overlayBytes_ = 0;
    }
    overlayBytes_ += overlay->byteSize();
    return &overlays_.emplace(std::move(key), std::move(overlay).value()).first->second;
}

// An instruction that contains the time wins. Otherwise the last one in the list that has started
// is used, or the first when none has: with 0–2 s and 3–5 s, time 2.5 s takes the first and 6 s
// the second. Null only when there are no instructions.
const VideoCompositionInstruction* VideoCompositor::instructionAt(const MediaTime& time) const {
    const VideoCompositionInstruction* found = nullptr;
    for (const auto& instruction : composition_.instructions)
        if (!found || instruction.timeRange.start <= time) found = &instruction;
    for (const auto& instruction : composition_.instructions)
        if (instruction.timeRange.containsTime(time)) return &instruction;
    return found;
}

const QImage& VideoCompositor::render(const MediaTime& time, const FrameSource& frameForTrack) {
    // Whatever the tracks do not cover stays black, also when a track has no picture at this time.
    video_.fill(Qt::black);
    if (const VideoCompositionInstruction* instruction = instructionAt(time)) {
        const auto& layers = instruction->layerInstructions;
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            if (const AVFrame* frame = frameForTrack(it->trackID)) drawTrack(video_, frame, it->transform);
    }
    if (!composition_.animationTool) return video_;
    output_.fill(Qt::black);
    QPainter painter(&output_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (composition_.animationTool->parentLayer)
        drawLayer(painter, *composition_.animationTool->parentLayer, output_.height(), time.seconds());
    return output_;
}

void VideoCompositor::drawTrack(QImage& canvas, const AVFrame* frame, const AffineTransform& transform) {
    // Scale once with libswscale to the size the transform gives the picture; the
    // rest of the transform (a turn, a flip, a move) is a plain placement.
    const double sx = std::hypot(transform.a, transform.b), sy = std::hypot(transform.c, transform.d);
    // The lengths of the transform's rows ignore any turn: a quarter turn at half size has a = 0,
    // b = 0.5, so 1920 × 1080 is scaled to 960 × 540 and turned later.
    const int w = std::max(1, int(std::lround(frame->width * sx)));
    const int h = std::max(1, int(std::lround(frame->height * sy)));
    if (scaled_.size() != QSize(w, h)) scaled_ = ffmpeg::makeScalerImage(w, h, QImage::Format_RGBA8888);
    if (scaled_.isNull()) return; // too large to hold
    // sws_getCachedContext either returns the context it is given or frees it and makes a new one,
    // so ownership is released first.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BICUBIC,
                                       nullptr, nullptr, nullptr));
    if (!scaler_) return;
    ffmpeg::setYuvMatrix(scaler_.get(), frame->colorspace, frame->height, false);
    uint8_t* planes[1] = {scaled_.bits()};
    const int strides[1] = {int(scaled_.bytesPerLine())};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);

    // Takes back the scaling already done before the transform applies its own: 1920 scaled to 960
    // gives a factor of 2, which with the transform's 0.5 leaves 1.
    const AffineTransform placement = AffineTransform::concat(
        AffineTransform::scale(double(frame->width) / w, double(frame->height) / h), transform);
    QPainter painter(&canvas);
    // After the scaling each row has a length of about 1, so its absolute values add up to 1 only
    // for quarter turns and flips. There pixels map one to one and smoothing is left off; a turn
    // of 45° gives 0.71 + 0.71 and is smoothed.
    const bool exactTurn = std::abs(std::abs(placement.a) + std::abs(placement.b) - 1) < 1e-6 &&
                           std::abs(std::abs(placement.c) + std::abs(placement.d) - 1) < 1e-6;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exactTurn);
    painter.setTransform(placement.toQTransform());
    painter.drawImage(0, 0, scaled_);
}

void VideoCompositor::drawLayer(QPainter& painter, const Layer& layer, double superlayerHeight,
                                double seconds) {
    // Returning here leaves out the whole subtree, not just this layer.
    if (layer.hidden || layer.opacity <= 0) return;
    const QRectF& f = layer.frame;
    painter.save();
    // Bottom-left origin: the frame's y counts up from the superlayer's bottom edge.
    painter.translate(f.x(), superlayerHeight - f.y() - f.height());
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25. The clip below narrows in
    // the same way, and restore() undoes both for the next sibling.
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.setClipRect(QRectF(0, 0, f.width(), f.height()), Qt::IntersectClip);
    const QSize size(int(std::lround(f.width())), int(std::lround(f.height())));
    if (composition_.animationTool && &layer == composition_.animationTool->videoLayer.get()) {
        if (!aboveVideoOnly_) painter.drawImage(QRectF(0, 0, f.width(), f.height()), video_);
        // Set before this layer's own contents are drawn, so those count as lying above the video.
        videoDrawn_ = true;
    }
    const QImage& contents = layer.contentsAt(seconds);
    if (!contents.isNull() && !size.isEmpty() && aboveVideoOnly_ && videoDrawn_) {
        // Scaled while drawn: each overlay is made once, so a scaled copy would not be read again.
        const QSizeF fitted = QSizeF(contents.size()).scaled(size, aspectModeFor(layer.contentsGravity));
        painter.drawImage(
            QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
                   fitted),
            contents);
    } else if (!contents.isNull() && !size.isEmpty() && !aboveVideoOnly_) {
        // With ResizeAspectFill the result can be larger than the layer: 200 × 100 filling 100 ×
        // 100 keeps its size, is placed at x = −50, and the clip cuts off both sides.
        const QImage& scaled = scaledContents(contents, size, layer.contentsGravity);
        painter.drawImage(
            QPointF((size.width() - scaled.width()) / 2.0, (size.height() - scaled.height()) / 2.0), scaled);
    }
    for (const auto& sublayer : layer.sublayers())
        drawLayer(painter, *sublayer, f.height(), seconds);
    painter.restore();
}

const QImage& VideoCompositor::scaledContents(const QImage& image, QSize size, ContentsGravity gravity) {
    // The cache key of a QImage changes when its pixels do, so an altered image gets an entry of
    // its own.
    const auto key = std::make_tuple(image.cacheKey(), size.width(), size.height(), int(gravity));
    auto found = contentsCache_.find(key);
    if (found != contentsCache_.end()) return found->second;
    QImage scaled = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                        .scaled(size, aspectModeFor(gravity), Qt::SmoothTransformation);
    const size_t bytes = size_t(scaled.sizeInBytes());
    if (contentsCacheBytes_ + bytes > kContentsCacheBytes) {
        contentsCache_.clear();
        contentsCacheBytes_ = 0;
    }
    contentsCacheBytes_ += bytes;
    // The reference lasts only until a later call empties the cache; drawLayer() paints from it at
    // once.
    return contentsCache_.emplace(key, std::move(scaled)).first->second;
}
