#pragma once
// The photos of a slideshow as the movie's pictures, kept from one render to the
// next: a screen that renders the same photos again (with another transition,
// another song) hands the same cache to each render, and no photo is turned, cut
// or scaled twice. A kept picture is used only while the photo at its place is
// the very same one (same pixels, same orientation flag, same crop). It holds at most one
// picture per photo of the last render. Safe to use from any thread.
#include "platform/foundation/Image.h"

#include <QImage>
#include <QRectF>
#include <functional>
#include <mutex>
#include <vector>

class MoviePictureCache {
  public:
    using Make = std::function<QImage(const Image& photo)>;

    // Keeps places for `count` photos; pictures of places beyond them go.
    void resize(int count);
    // The picture of the photo at `index` (below the count): the kept one when it was made from
    // this photo and crop, else `make(photo)`, which is kept in its place.
    QImage picture(int index, const Image& photo, const QRectF& crop, const Make& make);

  private:
    struct Entry {
        qint64 photoKey = 0;
        QImageIOHandler::Transformations orientation;
        QRectF crop;
        QImage picture;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
};
