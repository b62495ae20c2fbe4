#pragma once
// Renders square photos into a 1080 × 1080, 30 fps slideshow movie: each photo
// holds for the first duration, one transition effect per gap takes the second,
// and an optional song is laid underneath from time zero (repeated when
// shorter, cut at the end with a one-second fade-out). The movie replaces the
// file at the output URL in one step when complete; a failed or cancelled
// render leaves whatever was there before.
#include "platform/foundation/Url.h"

#include <QImage>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MovieMaker {
  public:
    static constexpr int movieSide = 1080;
    static constexpr int framesPerSecond = 30;
    static constexpr double fadeOutSeconds = 1.0;

    // Called once, on a worker thread: the movie's URL, or an empty URL and the reason.
    using Completion = std::function<void(const Url& movie, const QString& error)>;

    explicit MovieMaker(Url outputURL);
    ~MovieMaker();

    // Starts the render and returns at once. Throws std::invalid_argument when
    // there is no photo, a photo is empty, the number of effect codes is not one
    // less than the number of photos, a code is unknown, or a duration is not positive.
    void createVideo(const QList<QImage>& images, const std::vector<int>& effects, const Url& audio,
                     double imageDuration, double transitionDuration, Completion completion);

    // 0…1, from any thread.
    double progress() const { return job_ ? job_->progress.load() : 0.0; }
    // Called on the worker thread as the render advances (0…1).
    std::function<void(double)> progressHandler;
    // Stops a running render; its completion reports "cancelled".
    void cancel();

    const Url& outputURL() const { return outputURL_; }

  private:
    struct Job {
        std::atomic<double> progress{0.0};
        std::atomic<bool> cancelled{false};
    };
    Url outputURL_;
    std::shared_ptr<Job> job_;
};
