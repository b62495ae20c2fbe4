#pragma once
// The pictures of a slideshow in the order they are shown, made ready for the
// encoder: YUV 4:2:0 frames of movieSide × movieSide. A held photo is one
// picture lasting its whole hold; a transition is one picture a frame. Each
// picture is converted from RGBA on every core at once, rows split among them.
#include "MoviePictureCache.h"
#include "SlideshowTimeline.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

struct AVFrame;

class SlideshowPictures {
  public:
    // Receives each picture and how many frames it lasts; a failure stops the slideshow with
    // it. The frame is valid for the call only.
    using Show = std::function<Done(const AVFrame& picture, int64_t frames)>;

    // One effect code between every two photos; the timeline's photo count is photos.size().
    // With `kept`, the photos' pictures are taken from it where it holds them and kept in it.
    SlideshowPictures(QList<Image> photos, std::vector<int> effects, const SlideshowTimeline& timeline,
                      int side, std::shared_ptr<MoviePictureCache> kept = nullptr);

    // Shows every picture in order. Fails "Cancelled" when `cancelled` turns true between
    // pictures, and with show()'s failure when it fails.
    Done play(const Show& show, const std::function<bool()>& cancelled);

  private:
    QList<Image> photos_;
    std::vector<int> effects_;
    SlideshowTimeline timeline_;
    int side_;
    std::shared_ptr<MoviePictureCache> kept_;

    QImage picture(int index) const;
};
