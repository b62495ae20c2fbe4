#pragma once
// Lays still pictures over every frame of a movie and writes the result as a
// new movie: a media item made from a movie, image elements placed in the
// movie's picture, and a processor that runs the work as a MediaJob.
//
//   auto item = OverlayMediaItem::fromUrl(movie);           // null: not a movie with pictures
//   item->addElements({{snapshot, QRectF(0, 0, W, H)}});
//   processor.process(item, [](const Url& processed, const MediaJob& job) { ... });
//
// The new movie lies in this run's temporary folder, has the source's pixel
// size, frame timing and display orientation, is encoded like every movie of
// the engine, and carries the source's sound as it was stored. All elements are
// drawn once into one overlay; each frame is decoded, covered and encoded once.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

// A picture laid over the movie. `frame` is in the movie's picture pixels
// (origin top left, y down) and may reach past the picture, which cuts it off;
// the image is scaled smoothly to fill it.
struct OverlayImageElement {
    QImage image;
    QRectF frame;
};

class OverlayMediaItem {
  public:
    // Null when the file cannot be opened or holds no pictures.
    static std::shared_ptr<OverlayMediaItem> fromUrl(const Url& movie);

    // The stored size of the first video track's pictures.
    QSize naturalSize() const { return naturalSize_; }
    // Elements are drawn in order, later ones above earlier ones.
    void addElements(std::vector<OverlayImageElement> elements);
    const std::vector<OverlayImageElement>& elements() const { return elements_; }
    const Url& url() const { return url_; }

  private:
    OverlayMediaItem(Url url, QSize naturalSize) : url_(std::move(url)), naturalSize_(naturalSize) {}

    Url url_;
    QSize naturalSize_;
    std::vector<OverlayImageElement> elements_;
};

class OverlayProcessor {
  public:
    // The new movie, or an empty location when the work failed or was cancelled
    // (the job's status and error tell which). Runs on the thread that called process().
    using Completion = std::function<void(const Url& processed, const MediaJob& job)>;

    // Starts the work; fails at once, without starting, for a null item or while
    // an earlier process() of this processor runs.
    Done process(std::shared_ptr<OverlayMediaItem> item, Completion completion);
    // The running or finished work, for progress displays and cancel; null before process().
    MediaJob* job() const { return job_.get(); }

  private:
    std::unique_ptr<MediaJob> job_; // destroying the processor cancels the work and waits for it
};
