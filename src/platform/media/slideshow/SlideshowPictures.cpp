#include "SlideshowPictures.h"

#include "platform/media/FFmpegOwners.h"
#include "platform/media/RgbaToYuv.h"
#include "platform/media/transitions/RowPool.h"
#include "platform/media/transitions/Transitions.h"

#include <array>
#include <cmath>

namespace {
// The photo as a movie picture: upright, cut to `crop` (fractions of the upright photo; empty: the
// centred square), scaled once to the movie's size, RGBA.
QImage moviePicture(const Image& image, const QRectF& crop, int side) {
    QImage photo = image.orientedBitmap();
    // Whole bytes per pixel, colours in the pixels: then the cut can be read in place.
    if (photo.depth() < 8 || photo.colorCount() > 0) photo = photo.convertToFormat(QImage::Format_ARGB32);
    const int shorter = std::min(photo.width(), photo.height());
    // A crop's edges at the nearest pixels (a square stays square).
    const auto edge = [](double fraction, int length) { return int(std::lround(fraction * length)); };
    const QRect cut =
        crop.isEmpty()
            ? QRect((photo.width() - shorter) / 2, (photo.height() - shorter) / 2, shorter, shorter)
            : QRect(QPoint(edge(crop.left(), photo.width()), edge(crop.top(), photo.height())),
                    QPoint(edge(crop.right(), photo.width()) - 1, edge(crop.bottom(), photo.height()) - 1))
                  .intersected(photo.rect());
    if (cut.isEmpty()) return {};
    // The cut read in place (no copy of the photo): valid while `photo` lives.
    const qsizetype offset =
        qsizetype(cut.y()) * photo.bytesPerLine() + qsizetype(cut.x()) * (photo.depth() / 8);
    const QImage part(photo.constBits() + offset, cut.width(), cut.height(), photo.bytesPerLine(),
                      photo.format());
    const bool sized = cut.width() == side && cut.height() == side;
    if (sized && photo.format() == QImage::Format_RGBX8888) return part.copy();
    const QImage scaled =
        sized ? part : part.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture of its own (the conversion never returns the view): opaque, whatever is transparent
    // shows black.
    return scaled.convertToFormat(QImage::Format_RGBX8888);
}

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
        if (av_frame_make_writable(frame) < 0) return nullptr;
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

QImage SlideshowPictures::recoloured(const QImage& picture) const {
    QImage copy = picture.copy();
    if (!copy.isNull())
        look_->filterPicture(copy.bits(), int(copy.bytesPerLine()), copy.width(), copy.height());
    return copy;
}

QImage SlideshowPictures::picture(int index) const {
    const Image& photo = photos_[index];
    const QRectF crop = size_t(index) < crops_.size() ? crops_[size_t(index)] : QRectF();
    const auto make = [side = side_, crop](const Image& p) { return moviePicture(p, crop, side); };
    return kept_ ? kept_->picture(index, photo, crop, make) : make(photo);
}

Done SlideshowPictures::play(const Show& show, const std::function<bool()>& cancelled) {
    const Failure outOfMemory = failure("Out of memory for the movie's pictures");
    const Failure stopped = failure("Cancelled");
    YuvPictures pictures(side_);
    if (!pictures.isValid()) return outOfMemory;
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
            next = QImage();
            currentIndex = segment.photo;
        }
        if (!segment.transition) {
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
