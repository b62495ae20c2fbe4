#include "MovieMaker.h"

#include "SlideshowTimeline.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/transitions/Transitions.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace {
// The photo as a movie picture: centred square, scaled once to the movie's size, RGBA.
QImage moviePicture(const QImage& photo) {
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
    QList<QImage> photos;
    std::vector<int> effects;
    Url audio;
    double hold, blend;
    Url output;
    std::function<void(double)> onProgress;

    // Writes the movie; returns the reason on failure.
    QString run(std::atomic<double>& progress, const std::atomic<bool>& cancelled) {
        const SlideshowTimeline timeline(photos.size(), hold, blend, MovieMaker::framesPerSecond);
        MovieFileWriter::Options options;
        options.url = output;
        options.width = options.height = MovieMaker::movieSide;
        options.frameDuration = MediaTime(1, MovieMaker::framesPerSecond);
        options.replaceExisting = true;
        MovieFileWriter writer(options);
        if (!audio.isEmpty() && !writer.setSong(audio, timeline.duration(), MovieMaker::fadeOutSeconds))
            return writer.error();

        QImage current = moviePicture(photos[0]), next;
        int currentIndex = 0;
        QImage blendFrame(MovieMaker::movieSide, MovieMaker::movieSide, QImage::Format_RGBX8888);
        int64_t written = 0;
        auto advance = [&](int64_t frames) {
            written += frames;
            double p = double(written) / double(timeline.totalFrames());
            progress.store(p);
            if (onProgress) onProgress(p);
        };
        for (const SlideshowTimeline::Segment& segment : timeline.segments()) {
            if (cancelled.load()) return "cancelled";
            if (segment.photo != currentIndex) {
                // The incoming photo of the last transition is the one now held.
                current = next.isNull() ? moviePicture(photos[segment.photo]) : next;
                next = QImage();
                currentIndex = segment.photo;
            }
            if (!segment.transition) {
                // A held photo is converted once and repeated.
                if (!writer.appendFrame(current.constBits(), current.bytesPerLine()) ||
                    !writer.repeatLastFrame(segment.frames - 1))
                    return writer.error();
                advance(segment.frames);
                continue;
            }
            if (next.isNull()) next = moviePicture(photos[segment.photo + 1]);
            const int code = effects[segment.photo];
            for (int64_t i = 0; i < segment.frames; ++i) {
                if (cancelled.load()) return "cancelled";
                transitions::render(code, viewOf(current), viewOf(next),
                                    SlideshowTimeline::progress(i, segment.frames),
                                    {blendFrame.bits(), blendFrame.width(), blendFrame.height(),
                                     int(blendFrame.bytesPerLine())});
                if (!writer.appendFrame(blendFrame.constBits(), blendFrame.bytesPerLine()))
                    return writer.error();
                advance(1);
            }
        }
        if (cancelled.load()) return "cancelled";
        if (!writer.finish()) return writer.error();
        return {};
    }
};
} // namespace

MovieMaker::MovieMaker(Url outputURL) : outputURL_(std::move(outputURL)) {}

MovieMaker::~MovieMaker() = default;

void MovieMaker::cancel() {
    if (job_) job_->cancelled = true;
}

void MovieMaker::createVideo(const QList<QImage>& images, const std::vector<int>& effects, const Url& audio,
                             double imageDuration, double transitionDuration, Completion completion) {
    if (images.isEmpty()) throw std::invalid_argument("A movie needs at least one photo.");
    for (const QImage& image : images)
        if (image.isNull()) throw std::invalid_argument("One of the photos is empty.");
    if (effects.size() != size_t(images.size() - 1))
        throw std::invalid_argument("There must be one transition effect between every two photos.");
    for (int code : effects)
        if (!transitions::isKnownEffect(code))
            throw std::invalid_argument("Unknown transition effect " + std::to_string(code) + ".");
    if (!(std::isfinite(imageDuration) && imageDuration > 0 && std::isfinite(transitionDuration) &&
          transitionDuration > 0))
        throw std::invalid_argument("The photo and transition durations must be positive.");
    if (outputURL_.isEmpty()) throw std::invalid_argument("The movie has no output location.");

    job_ = std::make_shared<Job>();
    auto render = std::make_shared<Render>(
        Render{images, effects, audio, imageDuration, transitionDuration, outputURL_, progressHandler});
    std::thread([job = job_, render, completion = std::move(completion)] {
        QString error = render->run(job->progress, job->cancelled);
        if (completion) completion(error.isEmpty() ? render->output : Url(), error);
    }).detach();
}
