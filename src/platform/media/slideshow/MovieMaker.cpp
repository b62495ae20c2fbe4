#include "MovieMaker.h"

#include "SlideshowTimeline.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/transitions/Transitions.h"

#include <cmath>

namespace {
// The photo as a movie picture: upright, centred square, scaled once to the movie's size, RGBA.
QImage moviePicture(const Image& image) {
    const QImage photo = image.orientedBitmap();
    const int side = std::min(photo.width(), photo.height());
    QImage square = photo.width() == photo.height()
                        ? photo
                        : photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
    if (side != MovieMaker::movieSide)
        square = square.scaled(MovieMaker::movieSide, MovieMaker::movieSide, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    // Pictures are opaque: whatever is transparent shows black.
    return square.convertToFormat(QImage::Format_RGBX8888);
}

transitions::ImageView viewOf(const QImage& img) {
    return {img.constBits(), img.width(), img.height(), int(img.bytesPerLine())};
}

struct Render {
    QList<Image> photos;
    std::vector<int> effects;
    Url audio;
    double hold, blend;
    Url output;
    std::shared_ptr<MoviePictureCache> pictures;

    QImage picture(int index) {
        return pictures ? pictures->picture(index, photos[index], moviePicture) : moviePicture(photos[index]);
    }

    Done run(MediaJob::Context& context) {
        if (pictures) pictures->resize(int(photos.size()));
        const SlideshowTimeline timeline(photos.size(), hold, blend, MovieMaker::framesPerSecond);
        MovieFileWriter::Options options;
        options.url = output;
        options.width = options.height = MovieMaker::movieSide;
        options.frameDuration = MediaTime(1, MovieMaker::framesPerSecond);
        options.replaceExisting = true;
        MovieFileWriter writer(options);
        if (!audio.isEmpty() && !writer.setSong(audio, timeline.duration(), MovieMaker::fadeOutSeconds))
            return failure(writer.error());

        QImage current = picture(0), next;
        int currentIndex = 0;
        QImage blendFrame(MovieMaker::movieSide, MovieMaker::movieSide, QImage::Format_RGBX8888);
        int64_t written = 0;
        auto advance = [&](int64_t frames) {
            written += frames;
            context.setProgress(double(written) / double(timeline.totalFrames()));
        };
        const Failure cancelled = failure("Cancelled");
        for (const SlideshowTimeline::Segment& segment : timeline.segments()) {
            if (context.isCancelled()) return cancelled;
            if (segment.photo != currentIndex) {
                // The incoming photo of the last transition is the one now held.
                current = next.isNull() ? picture(segment.photo) : next;
                next = QImage();
                currentIndex = segment.photo;
            }
            if (!segment.transition) {
                // A held photo is converted once and repeated.
                if (!writer.appendFrame(current.constBits(), current.bytesPerLine()) ||
                    !writer.repeatLastFrame(segment.frames - 1))
                    return failure(writer.error());
                advance(segment.frames);
                continue;
            }
            if (next.isNull()) next = picture(segment.photo + 1);
            const int code = effects[segment.photo];
            for (int64_t i = 0; i < segment.frames; ++i) {
                if (context.isCancelled()) return cancelled;
                transitions::render(code, viewOf(current), viewOf(next),
                                    SlideshowTimeline::progress(i, segment.frames),
                                    {blendFrame.bits(), blendFrame.width(), blendFrame.height(),
                                     int(blendFrame.bytesPerLine())});
                if (!writer.appendFrame(blendFrame.constBits(), blendFrame.bytesPerLine()))
                    return failure(writer.error());
                advance(1);
            }
        }
        if (context.isCancelled()) return cancelled;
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
