#include "MovieMaker.h"

#include "SlideshowPictures.h"
#include "SlideshowTimeline.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/transitions/Transitions.h"

#include <cmath>

namespace {
struct Render {
    QList<Image> photos;
    std::vector<int> effects;
    Url audio;
    double hold, blend;
    Url output;
    std::shared_ptr<MoviePictureCache> kept;

    Done run(MediaJob::Context& context) {
        const SlideshowTimeline timeline(photos.size(), hold, blend, MovieMaker::framesPerSecond);
        MovieFileWriter::Options options;
        options.url = output;
        options.width = options.height = MovieMaker::movieSide;
        options.frameDuration = MediaTime(1, MovieMaker::framesPerSecond);
        options.replaceExisting = true;
        MovieFileWriter writer(options);
        if (!audio.isEmpty() && !writer.setSong(audio, timeline.duration(), MovieMaker::fadeOutSeconds))
            return failure(writer.error());

        int64_t written = 0;
        const SlideshowPictures::Show encode = [&](const AVFrame& picture, int64_t frames) -> Done {
            if (!writer.appendDecodedFrame(&picture) || !writer.repeatLastFrame(frames - 1))
                return failure(writer.error());
            written += frames;
            context.setProgress(double(written) / double(timeline.totalFrames()));
            return {};
        };
        SlideshowPictures pictures(photos, effects, timeline, MovieMaker::movieSide, kept);
        if (Done played = pictures.play(encode, [&] { return context.isCancelled(); }); !played)
            return played;
        if (context.isCancelled()) return failure("Cancelled");
        if (!writer.finish()) return failure(writer.error());
        return {};
    }
};
} // namespace

MovieMaker::MovieMaker(Url outputURL) : outputURL_(std::move(outputURL)) {}

MovieMaker::~MovieMaker() = default;

Done MovieMaker::createVideo(const QList<Image>& images, const std::vector<int>& effects, const Url& audio,
                             double imageDuration, double transitionDuration, Completion completion) {
    if (images.isEmpty()) return failure("A movie needs at least one photo.");
    for (const Image& image : images)
        if (image.isNull()) return failure("One of the photos is empty.");
    if (effects.size() != size_t(images.size() - 1))
        return failure("There must be one transition effect between every two photos.");
    for (int code : effects)
        if (!transitions::isKnownEffect(code))
            return failure(QString("Unknown transition effect %1.").arg(code));
    if (!(std::isfinite(imageDuration) && imageDuration > 0 && std::isfinite(transitionDuration) &&
          transitionDuration > 0))
        return failure("The photo and transition durations must be positive.");
    if (outputURL_.isEmpty()) return failure("The movie has no output location.");

    auto render = std::make_shared<Render>(
        Render{images, effects, audio, imageDuration, transitionDuration, outputURL_, pictures_});
    job_ = std::make_unique<MediaJob>("Rendering the slideshow",
                                      [render](MediaJob::Context& context) { return render->run(context); });
    job_->onFinished = [output = outputURL_, completion = std::move(completion)](const MediaJob& job) {
        if (completion) completion(job.status() == MediaJob::Status::Completed ? output : Url(), job);
    };
    job_->start();
    return {};
}
