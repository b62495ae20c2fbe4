#pragma once
// The one renderer of a greeting: photos → slideshow pictures → look → glitter
// → theme → one overlay (frame, stickers, captions) → one encode, with the song
// underneath. The editor (its slideshow preview and its final movie), the
// command line and the tests make every movie through it; nothing re-encodes a
// movie we made.
//
// The render is a MediaJob: progress, cancel and the finished status arrive on
// the thread that called start(). Catalogue pictures, the look and the theme are
// read and the overlay drawn on the job's thread; one that cannot be read there
// fails the job with its name. Destroying the render cancels it and waits for it.
#include "greeting/Greeting.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Url.h"
#include "platform/media/BeatMap.h"
#include "platform/media/SongBeats.h"
#include "platform/media/slideshow/MovieMaker.h"

#include <QList>
#include <atomic>
#include <functional>
#include <memory>

class GreetingRender {
  public:
    using Completion = MovieMaker::Completion;

    explicit GreetingRender(Url output);

    // Renders later renders of the same photos without converting them again.
    void setPictureCache(std::shared_ptr<MoviePictureCache> pictures);
    // Starts rendering `greeting`, whose photos are `photos` (loaded, in its order), and returns
    // at once. Fails at once, starting nothing, when the photos do not match the greeting, the
    // transition is not in the catalogue, or the song or a decoration's file cannot be found.
    Done start(const Greeting& greeting, const QList<Image>& photos, Completion completion);

    // Lays the greeting's song under `slideshow`, a plain slideshow of the same photos and
    // transition, its pictures copied as they are stored (not encoded again): a song change
    // without a render. The song fades out as in a render.
    Done startSongChange(const Url& slideshow, const Greeting& greeting, Completion completion);

    // The running or finished work; null before a start succeeded.
    MediaJob* job() const { return songJob_ ? songJob_.get() : maker_.job(); }
    const Url& outputURL() const { return maker_.outputURL(); }

    // The part of the greeting's photo at `index` (loaded as `photo`) the movie shows, in fractions
    // of the upright photo: its own crop; else, with keepFaces, the square holding the faces found
    // in it; else empty (the centred square).
    static QRectF shownPart(const Greeting& greeting, size_t index, const Image& photo);
    // Where that photo's picture drifts with motion, in fractions of the upright photo: the centre
    // of its own crop; else, with keepFaces, of the faces its square holds; else the centre.
    static QPointF focus(const Greeting& greeting, size_t index, const Image& photo);

    // The song's file: the catalogue song's in the bundle, or the user's own; empty when silent.
    static Result<Url> songUrl(const Greeting& greeting);

    // The beats of the greeting's song, for cutting to the beat: a catalogue song's map, read from
    // the bundle, is answered at once (`done` is called before this returns, and no job is made); a
    // song of the user's own is tracked on the job pool (cached per file) and answered on the
    // calling thread when the returned job ends (destroying it cancels it, and `done` is not
    // called). The map may say the song has no clear beat (BeatMap::clear false, with a message
    // to show); a silent greeting has none either.
    static std::unique_ptr<MediaJob> findBeats(const Greeting& greeting, SongBeats::Completion done);
    // The same, answered on the calling thread: never the GUI thread for a song of the user's own.
    static Result<BeatMap> beatsOf(const Greeting& greeting, const std::function<bool()>& cancelled = {});

    // After a render of a greeting cut to the beat has finished: true when its song had no clear
    // beat, so the movie kept the usual timing (BeatMap::noClearBeatMessage() tells the person).
    bool keptUsualTiming() const { return timing_->keptUsualTiming; }
    // The finished movie's length in seconds (the usual timing's unless cut to the beat).
    double movieSeconds() const { return timing_->seconds; }

    // What a render's preparation learnt about its timing, read once the render has finished.
    struct Timing {
        std::atomic<bool> keptUsualTiming = false;
        std::atomic<double> seconds = 0;
    };

  private:
    MovieMaker maker_;
    std::shared_ptr<Timing> timing_ = std::make_shared<Timing>();
    std::unique_ptr<MediaJob> songJob_;
};
