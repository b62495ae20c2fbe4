#pragma once
// Renders square photos into a 1080 × 1080, 30 fps slideshow movie: each photo
// holds for the first duration, one transition effect per gap takes the second,
// and an optional song is laid underneath from time zero (repeated when
// shorter, cut at the end with a one-second fade-out); a preparation may add a
// colour look and decorations, made in the same pass. The movie replaces the
// file at the output URL in one step when complete; a failed or cancelled
// render leaves whatever was there before.
//
// The render is a MediaJob: progress, cancel and the finished status arrive on
// the thread that called createVideo. Destroying the maker cancels a running
// render and waits for it.
#include "platform/foundation/Image.h"
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/slideshow/MoviePictureCache.h"
#include "platform/media/slideshow/SlideshowRender.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class MovieMaker {
  public:
    static constexpr int movieSide = 1080;
    static constexpr int framesPerSecond = 30;
    static constexpr double fadeOutSeconds = 1.0;
    // How long each photo holds and each transition takes in the app's slideshows.
    static constexpr double photoSeconds = 2.0;
    static constexpr double transitionSeconds = 1.0;

    // Called once on the owning thread when the render has finished: the
    // movie's URL, or an empty URL and the reason (the job's status tells a
    // cancel from a failure).
    using Completion = std::function<void(const Url& movie, const MediaJob& job)>;

    explicit MovieMaker(Url outputURL);
    ~MovieMaker();

    // Starts the render and returns at once. Photos are turned upright by their
    // orientation flags on the render's thread. Fails at once, starting nothing,
    // when there is no photo, a photo is empty, the number of effect codes is
    // not one less than the number of photos, a code is unknown, or a duration
    // is not positive.
    Done createVideo(const QList<Image>& images, const std::vector<int>& effects, const Url& audio,
                     double imageDuration, double transitionDuration, Completion completion);

    // Renders take the photos' movie pictures from `pictures` and keep the ones they make
    // there, so later renders of the same photos (by this maker or another) convert none again.
    void setPictureCache(std::shared_ptr<MoviePictureCache> pictures) { pictures_ = std::move(pictures); }

    // Work the render does first, on its own thread (reading a look, drawing decorations): it may
    // set the render's look and decorations; its failure fails the render. Set before createVideo.
    using Preparation = std::function<Done(SlideshowRender& render)>;
    void setPreparation(Preparation prepare) { preparation_ = std::move(prepare); }

    // The running or finished render; null before createVideo succeeded.
    MediaJob* job() const { return job_.get(); }
    const Url& outputURL() const { return outputURL_; }

  private:
    Url outputURL_;
    std::shared_ptr<MoviePictureCache> pictures_;
    Preparation preparation_;
    std::unique_ptr<MediaJob> job_;
};
