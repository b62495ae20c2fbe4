/*
 * Checks a slideshow request, copies it into a render object and starts a job that carries it out.
 * A refused request returns its failure at once and leaves an earlier job in place; the outcome of
 * a started one goes to the completion. The job's functions hold the render, preparation and
 * output URL themselves and do not refer back to the maker.
 */
#include "MovieMaker.h"

#include "SlideshowRender.h"
#include "platform/media/transitions/Transitions.h"

#include <cmath>

MovieMaker::MovieMaker(Url outputURL) : outputURL_(std::move(outputURL)) {}

MovieMaker::~MovieMaker() = default;

Done MovieMaker::createVideo(const QList<Image>& images, const std::vector<int>& effects, const Url& audio,
                             double imageDuration, double transitionDuration, Completion completion) {
    if (images.isEmpty()) return failure("A movie needs at least one photo.");
    for (const Image& image : images)
        if (image.isNull()) return failure("One of the photos is empty.");
    // Four photos need three codes; a single photo needs an empty list.
    if (effects.size() != size_t(images.size() - 1))
        return failure("There must be one transition effect between every two photos.");
    for (int code : effects)
        if (!transitions::isKnownEffect(code))
            return failure(QString("Unknown transition effect %1.").arg(code));
    // The finite checks matter because infinity would pass the comparison with zero.
    if (!(std::isfinite(imageDuration) && imageDuration > 0 && std::isfinite(transitionDuration) &&
          transitionDuration > 0))
        return failure("The photo and transition durations must be positive.");
    if (outputURL_.isEmpty()) return failure("The movie has no output location.");

    auto render = std::make_shared<SlideshowRender>();
    render->photos = images;
    render->effects = effects;
    render->audio = audio;
    render->holdSeconds = imageDuration;
    render->transitionSeconds = transitionDuration;
    render->output = outputURL_;
    render->kept = pictures_;
    job_ = std::make_unique<MediaJob>("Rendering the slideshow",
                                      [render, prepare = preparation_](MediaJob::Context& context) -> Done {
                                          // Runs once the render's other fields are filled in, so
                                          // the preparation can read them; a failure here ends the
                                          // job before any rendering.
                                          if (prepare)
                                              if (Done prepared = prepare(*render); !prepared)
                                                  return prepared;
                                          return render->run(context);
                                      });
    // Set before the start so that the end of even a very short job is reported.
    job_->onFinished = [output = outputURL_, completion = std::move(completion)](const MediaJob& job) {
        if (completion) completion(job.status() == MediaJob::Status::Completed ? output : Url(), job);
    };
    job_->start();
    return {};
}
