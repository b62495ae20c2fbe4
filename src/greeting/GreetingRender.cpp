/*
 * Turns a greeting and its loaded photos into a movie, or lays another song under a finished
 * slideshow. start() checks what can be checked cheaply, then gives MovieMaker a preparation step,
 * prepare(), which fills in the timing, crops, drift points, look and decorations once the render
 * runs. That step reports its timing through a Timing object shared with the GreetingRender.
 * startSongChange() goes through AudioExport instead, and its job takes the place of the maker's
 * in job(). Both find the song with songUrl().
 */
#include "GreetingRender.h"

#include "GreetingOverlay.h"
#include "platform/faces/FaceSquare.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AudioExport.h"
#include "platform/media/GifAnimation.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/slideshow/BeatTiming.h"
#include "platform/media/slideshow/SlideshowTimeline.h"
#include "platform/media/transitions/TransitionCatalogue.h"

#include <QFileInfo>
#include <QPainter>

namespace {

Result<LookupFilter> lookNamed(const QString& name) {
    const Url lookup = Bundle::urlForResource(name, "png");
    if (lookup.isEmpty()) return failure("The look " + name + " is missing.");
    return LookupFilter::fromFile(lookup.path());
}

// The glitter picture laid from the top left over a transparent picture of the movie's size.
Result<QImage> glitterPicture(const QString& name, QSize movie) {
    const QImage glitter = Bundle::imageNamed(name);
    if (glitter.isNull()) return failure("The picture " + name + " is missing.");
    QImage picture(movie, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return failure("Out of memory for the glitter");
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Whatever reaches past the movie's edges is cut off by the painter, and whatever the glitter
    // does not cover stays transparent.
    painter.drawImage(QRectF(QPointF(0, 0), glitterSize(QSizeF(movie), QSizeF(glitter.size()))), glitter);
    return picture;
}

Result<KeyframeAnimation> themeNamed(const QString& name) {
    const Url gif = Bundle::urlForResource(name, "gif");
    if (gif.isEmpty()) return failure("The theme animation " + name + " is missing.");
    std::optional<KeyframeAnimation> animation = makeGifAnimation(gif);
    if (!animation) return failure("The theme animation " + name + " cannot be read.");
    return std::move(*animation);
}

// The photo's size after its stored orientation is applied. The Rotate90 bit is also set in
// Rotate270 and in the mirrored quarter turns, so a single test finds each case that swaps width
// and height: 4000 by 3000 becomes 3000 by 4000.
QSizeF uprightSize(const Image& photo) {
    const QSizeF stored = photo.bitmap.size();
    return photo.orientation & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

} // namespace

// An empty rectangle stands for the centred square, so an index past the list and a photo whose
// faces were not analysed both end there. On an upright photo of 3000 by 4000 with one face from y
// 0.1 to 0.3, the face spans pixels 400 to 1200, hair room moves the top to 120, and the result is
// (0, 0.03, 1, 0.75).
QRectF GreetingRender::shownPart(const Greeting& greeting, size_t index, const Image& photo) {
    const QRectF own = index < greeting.photos.size() ? greeting.photos[index].crop : QRectF();
    if (!own.isEmpty() || !greeting.keepFaces || !photo.faces) return own;
    return FaceSquare::place(uprightSize(photo), *photo.faces);
}

QPointF GreetingRender::focus(const Greeting& greeting, size_t index, const Image& photo) {
    const QRectF own = index < greeting.photos.size() ? greeting.photos[index].crop : QRectF();
    if (!own.isEmpty()) return own.center();
    if (greeting.keepFaces && photo.faces) return FaceSquare::focus(uprightSize(photo), *photo.faces);
    return {0.5, 0.5};
}

namespace {

// Cuts the slideshow to the beat of its song when the greeting asks for it; a song without a clear
// beat keeps the usual timing, and says so.
Done timeToTheBeat(const Greeting& greeting, SlideshowRender& render, GreetingRender::Timing& timing) {
    constexpr int fps = MovieMaker::framesPerSecond;
    const auto photos = int(render.photos.size());
    // The usual timing is recorded before the beat is looked at, so the early returns below leave
    // valid values. The cast keeps the fraction: 75 frames at 30 a second are 2.5 seconds.
    timing.keptUsualTiming = false;
    timing.seconds =
        double(SlideshowTimeline(photos, render.holdSeconds, render.transitionSeconds, fps).totalFrames()) /
        fps;
    if (!greeting.cutToBeat) return {};
    const Result<BeatMap> beats = GreetingRender::beatsOf(greeting);
    if (!beats) return failure(beats.error());
    const std::optional<BeatTiming> cut =
        BeatTiming::plan(photos, *beats, render.holdSeconds, render.transitionSeconds, fps);
    // No plan is not an error: the render keeps its hold and transition seconds, and only the flag
    // tells. Beats that could not be read, above, do fail the render.
    if (!cut) {
        timing.keptUsualTiming = true;
        return {};
    }
    render.holdFrames = cut->holdFrames;
    render.transitionFrames = cut->transitionFrames;
    timing.seconds = cut->seconds(fps);
    return {};
}

// Reads what the greeting's decorations need and makes them ready for the render.
Done prepare(const Greeting& greeting, SlideshowRender& render, GreetingRender::Timing& timing) {
    if (const Done timed = timeToTheBeat(greeting, render, timing); !timed) return timed;
    // One entry is added for each photo, empty ones too, so that crops and photos share their
    // indexes.
    for (qsizetype i = 0; i < render.photos.size(); ++i)
        render.crops.push_back(GreetingRender::shownPart(greeting, size_t(i), render.photos[i]));
    render.motion = greeting.motion;
    if (greeting.motion)
        for (qsizetype i = 0; i < render.photos.size(); ++i)
            render.focuses.push_back(GreetingRender::focus(greeting, size_t(i), render.photos[i]));
    // Timing, crops and motion belong to a plain slideshow as well, so they have to be set before
    // this return.
    if (!greeting.hasDecorations()) return {};
    if (!greeting.look.isEmpty()) {
        Result<LookupFilter> look = lookNamed(greeting.look);
        if (!look) return failure(look.error());
        render.look = std::move(look).value();
    }
    const QSize movie(MovieMaker::movieSide, MovieMaker::movieSide);
    FrameDecorations::Layers layers;
    if (!greeting.glitter.isEmpty()) {
        Result<QImage> glitter = glitterPicture(greeting.glitter, movie);
        if (!glitter) return failure(glitter.error());
        layers.glitter = std::move(glitter).value();
    }
    if (!greeting.theme.isEmpty()) {
        Result<KeyframeAnimation> theme = themeNamed(greeting.theme);
        if (!theme) return failure(theme.error());
        layers.theme = std::move(theme).value();
    }
    if (!greeting.frame.isEmpty() || !greeting.stickers.empty() || !greeting.captions.empty()) {
        Result<QImage> overlay = GreetingOverlay::draw(greeting, movie);
        if (!overlay) return failure(overlay.error());
        layers.overlay = std::move(overlay).value();
    }
    Result<FrameDecorations> decorations = FrameDecorations::make(layers, movie);
    if (!decorations) return failure(decorations.error());
    render.decorations = std::move(decorations).value();
    return {};
}

bool inBundle(const QString& name, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions)
        if (!Bundle::urlForResource(name, extension).isEmpty()) return true;
    return false;
}

// Every bundle file the greeting's decorations name is there (checked before any work starts).
Done checkBundle(const Greeting& greeting) {
    // Only the presence of the files is checked here; one that is there but cannot be read fails
    // later, in prepare(). Caption fonts are not looked at either, so a missing one shows up when
    // the overlay is drawn.
    const auto picture = {"png", "jpg", "gif"};
    if (!greeting.frame.isEmpty() && !inBundle(greeting.frame, picture))
        return failure("The frame picture " + greeting.frame + " is missing.");
    if (!greeting.theme.isEmpty() && !inBundle(greeting.theme, {"gif"}))
        return failure("The theme animation " + greeting.theme + " is missing.");
    if (!greeting.look.isEmpty() && !inBundle(greeting.look, {"png"}))
        return failure("The look " + greeting.look + " is missing.");
    if (!greeting.glitter.isEmpty() && !inBundle(greeting.glitter, picture))
        return failure("The picture " + greeting.glitter + " is missing.");
    for (const Greeting::Sticker& sticker : greeting.stickers)
        if (!inBundle(sticker.name, picture))
            return failure("The sticker picture " + sticker.name + " is missing.");
    return {};
}

} // namespace

GreetingRender::GreetingRender(Url output) : maker_(std::move(output)) {}

void GreetingRender::setPictureCache(std::shared_ptr<MoviePictureCache> pictures) {
    maker_.setPictureCache(std::move(pictures));
}

// The user's own file wins over a catalogue name. A silent greeting succeeds with an empty Url, so
// callers can tell silence from a missing song, which is a failure.
Result<Url> GreetingRender::songUrl(const Greeting& greeting) {
    if (!greeting.songFile.isEmpty()) {
        if (!QFileInfo(greeting.songFile).isFile())
            return failure("The song " + greeting.songFile + " is missing.");
        return Url::fileURLWithPath(greeting.songFile);
    }
    if (greeting.song.isEmpty()) return Url();
    const Url song = Bundle::urlForResource(greeting.song, "mp3");
    if (song.isEmpty()) return failure("The song " + greeting.song + " is missing.");
    return song;
}

Done GreetingRender::start(const Greeting& greeting, const QList<Image>& photos, Completion completion) {
    // job() prefers the song job, so it has to go before the maker's job can be seen again. This
    // happens even when a check below refuses the render.
    songJob_.reset();
    if (size_t(photos.size()) != greeting.photos.size())
        return failure(QString("The greeting has %1 photos, %2 were loaded.")
                           .arg(greeting.photos.size())
                           .arg(photos.size()));
    const transitions::CatalogueEntry* transition = transitions::catalogueEntry(greeting.transition);
    if (!transition) return failure(QString("There is no transition %1.").arg(greeting.transition));
    const Result<Url> song = songUrl(greeting);
    if (!song) return failure(song.error());
    if (const Done there = checkBundle(greeting); !there) return there;
    // Each start gets a Timing of its own, and the preparation holds a share of it, so an earlier
    // render cannot write into this one's values. The greeting is copied into the lambda because
    // it runs after start() has returned.
    timing_ = std::make_shared<Timing>();
    maker_.setPreparation(
        [greeting, timing = timing_](SlideshowRender& render) { return prepare(greeting, render, *timing); });
    // One transition joins each pair of neighbours: 4 photos need 3. Without the test for an empty
    // list, the -1 would become a huge size_t.
    const std::vector<int> effects(photos.isEmpty() ? 0 : size_t(photos.size() - 1), transition->code);
    return maker_.createVideo(photos, effects, *song, MovieMaker::photoSeconds, MovieMaker::transitionSeconds,
                              std::move(completion));
}

Result<BeatMap> GreetingRender::beatsOf(const Greeting& greeting, const std::function<bool()>& cancelled) {
    if (greeting.songFile.isEmpty() && greeting.song.isEmpty()) return BeatMap::noClearBeat(0);
    if (greeting.songFile.isEmpty()) return BeatMap::ofCatalogueSong(greeting.song);
    const Result<Url> song = songUrl(greeting);
    if (!song) return failure(song.error());
    return SongBeats::ofFile(*song, cancelled);
}

// A null return does not mean failure: the answer, good or bad, has already gone to `done`. That
// covers catalogue songs, silent greetings and a missing file of the user's own.
std::unique_ptr<MediaJob> GreetingRender::findBeats(const Greeting& greeting, SongBeats::Completion done) {
    if (greeting.songFile.isEmpty()) {
        if (done) done(beatsOf(greeting));
        return nullptr;
    }
    const Result<Url> song = songUrl(greeting);
    if (!song) {
        if (done) done(failure(song.error()));
        return nullptr;
    }
    return SongBeats::find(*song, std::move(done));
}

Done GreetingRender::startSongChange(const Url& slideshow, const Greeting& greeting, Completion completion) {
    // The picture timing of such a movie follows its song's beats, so new sound under the old
    // pictures would not fit. The checks here come before songJob_ is replaced, so a refused
    // change leaves the earlier job alone.
    if (greeting.cutToBeat) return failure("A slideshow cut to the beat is rendered anew for another song.");
    const Result<Url> song = songUrl(greeting);
    if (!song) return failure(song.error());
    if (!QFileInfo(slideshow.path()).isFile()) return failure("There is no slideshow to lay the song under.");
    songJob_ = AudioExport::mergeSongIntoMovie(slideshow, *song, outputURL(), MovieMaker::fadeOutSeconds);
    // The callback is set before start(), so the job's end cannot be missed. It captures the
    // output by value and not `this`, and any end other than Completed hands over an empty Url.
    songJob_->onFinished = [output = outputURL(), completion = std::move(completion)](const MediaJob& job) {
        if (completion) completion(job.status() == MediaJob::Status::Completed ? output : Url(), job);
    };
    songJob_->start();
    return {};
}
