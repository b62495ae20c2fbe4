#pragma once
// The pictures of a slideshow in the order they are shown, made ready for the
// encoder: YUV 4:2:0 frames of movieSide × movieSide. A held photo is one
// picture lasting its whole hold; a transition is one picture a frame. Each
// picture is converted from RGBA on every core at once, rows split among them.
#include "MoviePictureCache.h"
#include "SlideshowTimeline.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"
#include "platform/media/LookupFilter.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AVFrame;

class SlideshowPictures {
  public:
    // Receives each picture and how many frames it lasts; a failure stops the slideshow with
    // it. The frame is valid for the call only.
    using Show = std::function<Done(const AVFrame& picture, int64_t frames)>;

    // One effect code between every two photos; the timeline's photo count is photos.size().
    // With `kept`, the photos' pictures are taken from it where it holds them and kept in it.
    // With `look`, every picture is recoloured before it is shown (the kept pictures stay as they are).
    // `crops` gives the part of each upright photo shown, in fractions of its size (missing or
    // empty: the centred square).
    SlideshowPictures(QList<Image> photos, std::vector<int> effects, const SlideshowTimeline& timeline,
                      int side, std::shared_ptr<MoviePictureCache> kept = nullptr,
                      std::optional<LookupFilter> look = std::nullopt, std::vector<QRectF> crops = {});

    // Moving pictures (SlideshowMotion): every frame of a picture's time on screen, its
    // transitions included, is drawn from the held photo through a window that zooms toward
    // (or away from) its focus, given per photo in fractions of the upright photo (missing: the
    // centre of its crop). Each frame is then a picture of its own. Set before play().
    void setMotion(std::vector<QPointF> focuses);

    // Shows every picture in order. Fails "Cancelled" when `cancelled` turns true between
    // pictures, and with show()'s failure when it fails.
    Done play(const Show& show, const std::function<bool()>& cancelled);

  private:
    QList<Image> photos_;
    std::vector<int> effects_;
    SlideshowTimeline timeline_;
    int side_;
    std::shared_ptr<MoviePictureCache> kept_;
    std::optional<LookupFilter> look_;
    std::vector<QRectF> crops_;
    bool motion_ = false;
    std::vector<QPointF> focuses_;

    QImage picture(int index) const;
    Done playMoving(const Show& show, const std::function<bool()>& cancelled);
    // A copy of a held picture in the look.
    QImage recoloured(const QImage& picture) const;
};
