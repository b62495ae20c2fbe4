/*
 * Turns a slideshow's photos into YUV pictures, walking the timeline's segments in order and
 * handing each picture to a callback with its length in frames. Without motion, each photo is cut
 * and scaled once, a hold is sent as one long picture, and transitions blend two such pictures
 * frame by frame. With motion, every frame is resampled from the full upright photo. In both cases
 * the look is applied last, just before the conversion to YUV. At most two photos are held at a
 * time, and the incoming one becomes the shown one after its transition.
 */
#include "SlideshowPictures.h"

#include "SlideshowMotion.h"
#include "platform/media/FFmpegOwners.h"
#include "platform/media/RgbaToYuv.h"
#include "platform/media/transitions/RowPool.h"
#include "platform/media/transitions/Transitions.h"

#include <array>
#include <cmath>

namespace {
// The part of the upright photo of `size` shown, in its pixels (not rounded): `crop` (fractions),
// or the centred square.
QRectF shownRect(QSizeF size, const QRectF& crop) {
    // Left unrounded so that a moving window can start between pixels. A crop of x 0.25, width 0.5
    // and full height on a 400 x 200 photo gives left 100 and a 200 x 200 square, the same as the
    // centred square.
    if (!crop.isEmpty())
        return QRectF(crop.x() * size.width(), crop.y() * size.height(), crop.width() * size.width(),
                      crop.height() * size.height())
            .intersected(QRectF(QPointF(0, 0), size));
    const double side = std::min(size.width(), size.height());
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

// The photo as a movie picture: upright, cut to `crop` (fractions of the upright photo; empty: the
// centred square), scaled once to the movie's size, RGBA.
QImage moviePicture(const Image& image, const QRectF& crop, int side) {
    QImage photo = image.orientedBitmap();
    // Whole bytes per pixel, colours in the pixels: then the cut can be read in place.
    if (photo.depth() < 8 || photo.colorCount() > 0) photo = photo.convertToFormat(QImage::Format_ARGB32);
    const int shorter = std::min(photo.width(), photo.height());
    // A crop's edges at the nearest pixels (a square stays square).
    const auto edge = [](double fraction, int length) { return int(std::lround(fraction * length)); };
    // QRect's corner points are inclusive, hence the - 1: fractions 0.25 to 0.75 of 1000 pixels
    // give edges 250 and 750, so pixels 250 to 749, 500 wide.
    const QRect cut =
        crop.isEmpty()
            ? QRect((photo.width() - shorter) / 2, (photo.height() - shorter) / 2, shorter, shorter)
            : QRect(QPoint(edge(crop.left(), photo.width()), edge(crop.top(), photo.height())),
                    QPoint(edge(crop.right(), photo.width()) - 1, edge(crop.bottom(), photo.height()) - 1))
                  .intersected(photo.rect());
    // A crop that rounds to less than one pixel leaves nothing to show, and the result is a null
    // picture.
    if (cut.isEmpty()) return {};
    // The cut read in place (no copy of the photo): valid while `photo` lives.
    const qsizetype offset =
        qsizetype(cut.y()) * photo.bytesPerLine() + qsizetype(cut.x()) * (photo.depth() / 8);
    const QImage part(photo.constBits() + offset, cut.width(), cut.height(), photo.bytesPerLine(),
                      photo.format());
    const bool sized = cut.width() == side && cut.height() == side;
    // The view only borrows the pixels of `photo`, which go when this returns, so a cut that
    // already has the right size and format must be copied. This early return is also why the
    // conversion at the end always has real work to do or a scaled picture of its own.
    if (sized && photo.format() == QImage::Format_RGBX8888) return part.copy();
    const QImage scaled =
        sized ? part : part.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture of its own (the conversion never returns the view): opaque, whatever is transparent
    // shows black.
    return scaled.convertToFormat(QImage::Format_RGBX8888);
}

// The view borrows the picture's pixels: `img` must outlive it and stay unchanged in size.
transitions::ImageView viewOf(const QImage& img) {
    return {img.constBits(), img.width(), img.height(), int(img.bytesPerLine())};
}

// Two YUV pictures used in turn: the encoder may still hold the one shown last while the
// next is drawn. Buffers are kept from picture to picture.
class YuvPictures {
  public:
    explicit YuvPictures(int side) {
        for (ffmpeg::FramePtr& frame : frames_) {
            frame = ffmpeg::makeFrame();
            // A frame that can't be made stays null, which isValid() reports. convert() relies on
            // both frames being there.
            if (!frame) continue;
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = frame->height = side;
            if (av_frame_get_buffer(frame.get(), 0) < 0) frame.reset();
        }
    }
    bool isValid() const { return frames_[0] && frames_[1]; }

    // The next picture, converted from `rgba` on every core; null when memory runs out.
    const AVFrame* convert(const QImage& rgba) {
        AVFrame* frame = frames_[next_].get();
        next_ = 1 - next_;
        // If the encoder still holds a reference to this frame's buffer, FFmpeg gives the frame a
        // new one, so a picture already handed over is not drawn over.
        if (av_frame_make_writable(frame) < 0) return nullptr;
        // The split counts pairs of rows, because in 4:2:0 two rows of pixels share one row of
        // chroma. No chroma row is then written by two threads.
        transitions::parallelRows(frame->height / 2, [&](int first, int end) {
            rgbaToYuv420(rgba.constBits(), int(rgba.bytesPerLine()), *frame, first, end);
        });
        return frame;
    }

  private:
    std::array<ffmpeg::FramePtr, 2> frames_;
    int next_ = 0;
};
} // namespace

SlideshowPictures::SlideshowPictures(QList<Image> photos, std::vector<int> effects,
                                     const SlideshowTimeline& timeline, int side,
                                     std::shared_ptr<MoviePictureCache> kept,
                                     std::optional<LookupFilter> look, std::vector<QRectF> crops)
    : photos_(std::move(photos)), effects_(std::move(effects)), timeline_(timeline), side_(side),
      kept_(std::move(kept)), look_(std::move(look)), crops_(std::move(crops)) {}

// Works on a deep copy because the held picture may share its pixels with the cache and is still
// needed uncoloured for the next transition. Call only when a look is set. A failed copy comes
// back null for the caller to check.
QImage SlideshowPictures::recoloured(const QImage& picture) const {
    QImage copy = picture.copy();
    if (!copy.isNull())
        look_->filterPicture(copy.bits(), int(copy.bytesPerLine()), copy.width(), copy.height());
    return copy;
}

// A photo without an entry in the crops gets an empty one, which means the centred square. With a
// cache, its size must already cover `index`, which play() sees to before its first call here.
QImage SlideshowPictures::picture(int index) const {
    const Image& photo = photos_[index];
    const QRectF crop = size_t(index) < crops_.size() ? crops_[size_t(index)] : QRectF();
    const auto make = [side = side_, crop](const Image& p) { return moviePicture(p, crop, side); };
    return kept_ ? kept_->picture(index, photo, crop, make) : make(photo);
}

void SlideshowPictures::setMotion(std::vector<QPointF> focuses) {
    motion_ = true;
    focuses_ = std::move(focuses);
}

// Goes over the timeline twice: first to find when each photo enters and leaves the screen, then
// to draw. The full-size photos are used, so the picture cache plays no part here.
Done SlideshowPictures::playMoving(const Show& show, const std::function<bool()>& cancelled) {
    const Failure outOfMemory = failure("Out of memory for the movie's pictures");
    const Failure stopped = failure("Cancelled");
    YuvPictures pictures(side_);
    if (!pictures.isValid()) return outOfMemory;
    // Each photo's time on screen, in frames: from its incoming transition to its outgoing one.
    const size_t count = size_t(photos_.size());
    // With a hold of 60 frames, a transition of 15 and another hold of 60, photo 0 gets frames 0
    // to 74 and photo 1 gets 60 to 134. The -1 marks a photo not met yet, so a start set by the
    // incoming transition is not overwritten by the hold after it.
    std::vector<int64_t> first(count, -1), last(count, 0);
    int64_t frame = 0;
    for (const SlideshowTimeline::Segment& segment : timeline_.segments()) {
        const size_t k = size_t(segment.photo);
        if (first[k] < 0) first[k] = frame;
        frame += segment.frames;
        last[k] = frame - 1;
        if (segment.transition && k + 1 < count) {
            if (first[k + 1] < 0) first[k + 1] = frame - segment.frames;
        }
    }
    // A photo upright in RGBX (the resampler's format), with its path.
    struct Moving {
        QImage photo;
        SlideshowMotion::Path path;
        int index = -1;
    };
    const auto prepare = [&](int index) -> Moving {
        QImage upright = photos_[index].orientedBitmap().convertToFormat(QImage::Format_RGBX8888);
        // An empty result, with a null photo, tells the caller to stop.
        if (upright.isNull() || upright.width() < 2 || upright.height() < 2) return {};
        const QSizeF size = upright.size();
        const QRectF crop = size_t(index) < crops_.size() ? crops_[size_t(index)] : QRectF();
        const QRectF square = shownRect(size, crop);
        const QPointF focus = size_t(index) < focuses_.size()
                                  ? QPointF(focuses_[size_t(index)].x() * size.width(),
                                            focuses_[size_t(index)].y() * size.height())
                                  : square.center();
        return {upright, SlideshowMotion::path(size, square, focus, index % 2 == 0), index};
    };
    // The moving picture of photo `m` at frame `f` of the movie, drawn into `out`.
    const auto draw = [&](const Moving& m, int64_t f, QImage& out) {
        const size_t k = size_t(m.index);
        // Frames 0 to 74 give a divisor of 74, so the first frame has progress 0 and the last
        // exactly 1. A photo on screen for a single frame would divide by zero without the minimum
        // of 1.
        const int64_t frames = std::max<int64_t>(1, last[k] - first[k]);
        SlideshowMotion::draw(m.photo, m.path.at(double(f - first[k]) / double(frames)), out);
    };
    QImage current(side_, side_, QImage::Format_RGBX8888), next(side_, side_, QImage::Format_RGBX8888),
        blend(side_, side_, QImage::Format_RGBX8888);
    if (current.isNull() || next.isNull() || blend.isNull()) return outOfMemory;
    Moving shown, incoming;
    frame = 0;
    for (const SlideshowTimeline::Segment& segment : timeline_.segments()) {
        if (cancelled()) return stopped;
        if (segment.photo != shown.index) {
            // After a transition the incoming photo is taken over instead of being prepared again.
            // Its path goes on without a jump, since progress is counted from its first frame on
            // screen. Moving it out leaves its index behind, so the reset is what marks the place
            // as empty.
            shown = incoming.index == segment.photo ? std::move(incoming) : prepare(segment.photo);
            incoming = {};
            if (shown.photo.isNull()) return outOfMemory;
        }
        // The timeline makes a transition only where a next photo exists, so photo + 1 is a valid
        // index.
        if (segment.transition && incoming.index != segment.photo + 1) {
            incoming = prepare(segment.photo + 1);
            if (incoming.photo.isNull()) return outOfMemory;
        }
        // `i` counts within the segment and drives the blend, while `frame` counts through the
        // whole movie and drives the motion.
        for (int64_t i = 0; i < segment.frames; ++i, ++frame) {
            if (cancelled()) return stopped;
            QImage* picture = &current;
            draw(shown, frame, current);
            if (segment.transition) {
                draw(incoming, frame, next);
                transitions::render(effects_[size_t(segment.photo)], viewOf(current), viewOf(next),
                                    SlideshowTimeline::progress(i, segment.frames),
                                    {blend.bits(), blend.width(), blend.height(), int(blend.bytesPerLine())});
                picture = &blend;
            }
            // Recolouring in place does no harm here: the picture is drawn afresh for the next
            // frame.
            if (look_)
                look_->filterPicture(picture->bits(), int(picture->bytesPerLine()), picture->width(),
                                     picture->height());
            const AVFrame* converted = pictures.convert(*picture);
            if (!converted) return outOfMemory;
            if (Done sent = show(*converted, 1); !sent) return sent;
        }
    }
    return {};
}

Done SlideshowPictures::play(const Show& show, const std::function<bool()>& cancelled) {
    if (motion_) return playMoving(show, cancelled);
    const Failure outOfMemory = failure("Out of memory for the movie's pictures");
    const Failure stopped = failure("Cancelled");
    YuvPictures pictures(side_);
    if (!pictures.isValid()) return outOfMemory;
    // The cache needs a place for every photo before picture() asks for one.
    if (kept_) kept_->resize(int(photos_.size()));
    QImage current, next;
    int currentIndex = -1;
    QImage blend(side_, side_, QImage::Format_RGBX8888);
    if (blend.isNull()) return outOfMemory;
    for (const SlideshowTimeline::Segment& segment : timeline_.segments()) {
        if (cancelled()) return stopped;
        if (segment.photo != currentIndex) {
            // The incoming photo of the last transition is the one now held.
            current = next.isNull() ? picture(segment.photo) : next;
            // Cleared so that the next transition fetches its own incoming photo.
            next = QImage();
            currentIndex = segment.photo;
        }
        if (!segment.transition) {
            // A hold is converted once and sent with its whole length. `current` itself stays
            // uncoloured, because the look is applied to the finished blend and would otherwise
            // count twice in the transition.
            const QImage shown = look_ ? recoloured(current) : current;
            const AVFrame* held = shown.isNull() ? nullptr : pictures.convert(shown);
            if (!held) return outOfMemory;
            if (Done shown = show(*held, segment.frames); !shown) return shown;
            continue;
        }
        if (next.isNull()) next = picture(segment.photo + 1);
        const int code = effects_[size_t(segment.photo)];
        for (int64_t i = 0; i < segment.frames; ++i) {
            if (cancelled()) return stopped;
            // Four frames give progress 0.2, 0.4, 0.6 and 0.8, so neither photo appears here
            // unblended by progress 0 or 1.
            transitions::render(code, viewOf(current), viewOf(next),
                                SlideshowTimeline::progress(i, segment.frames),
                                {blend.bits(), blend.width(), blend.height(), int(blend.bytesPerLine())});
            if (look_)
                look_->filterPicture(blend.bits(), int(blend.bytesPerLine()), blend.width(), blend.height());
            const AVFrame* frame = pictures.convert(blend);
            if (!frame) return outOfMemory;
            if (Done shown = show(*frame, 1); !shown) return shown;
        }
    }
    return {};
}
