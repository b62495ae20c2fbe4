/*
 * Renders a slideshow into a movie file by joining the timeline, the picture source and the file
 * writer. The song is set first, then each picture arrives through a callback that adds the
 * decorations, appends it and reports progress. The writer is finished only after all pictures
 * have gone through without failure or cancellation.
 */
#include "SlideshowRender.h"

#include "MovieMaker.h"
#include "SlideshowPictures.h"
#include "SlideshowTimeline.h"
#include "platform/media/MovieFileWriter.h"

Done SlideshowRender::run(MediaJob::Context& context) const {
    constexpr int fps = MovieMaker::framesPerSecond;
    const SlideshowTimeline timeline =
        holdFrames.empty() ? SlideshowTimeline(int(photos.size()), holdSeconds, transitionSeconds, fps)
                           : SlideshowTimeline(holdFrames, transitionFrames, fps);
    MovieFileWriter::Options options;
    options.url = output;
    options.width = options.height = MovieMaker::movieSide;
    options.frameDuration = MediaTime(1, fps);
    options.replaceExisting = true;
    MovieFileWriter writer(options);
    if (!audio.isEmpty() && !writer.setSong(audio, timeline.duration(), MovieMaker::fadeOutSeconds))
        return failure(writer.error());

    int64_t written = 0;
    // `written` moves on only after a whole picture is encoded, so while one is being worked on it
    // is the movie frame at which that picture starts.
    const auto shown = [&](int64_t frames) {
        written += frames;
        context.setProgress(double(written) / double(timeline.totalFrames()));
    };
    WritablePicture decorated(MovieMaker::movieSide, MovieMaker::movieSide);
    const SlideshowPictures::Show encode = [&](const AVFrame& picture, int64_t frames) -> Done {
        // A hold of 60 frames is appended once and repeated 59 times.
        if (decorations.isEmpty()) {
            if (!writer.appendDecodedFrame(&picture) || !writer.repeatLastFrame(frames - 1))
                return failure(writer.error());
            shown(frames);
            return {};
        }
        // Frames that show the same theme picture over the same picture are encoded as one repeated.
        const auto seconds = [&written](int64_t frame) { return double(written + frame) / fps; };
        // If the theme picture changes after 4 of 10 frames, this makes two runs, 4 and 6 frames
        // long. Each run starts from a new copy of the picture, so the decorations of one run
        // don't remain under the next.
        for (int64_t first = 0; first < frames;) {
            const int theme = decorations.themePictureAt(seconds(first));
            int64_t same = 1;
            while (first + same < frames && decorations.themePictureAt(seconds(first + same)) == theme)
                ++same;
            AVFrame* frame = decorated.copy(&picture);
            if (!frame) return failure("Out of memory for the movie's pictures");
            decorations.blendOnto(frame, seconds(first));
            if (!writer.appendDecodedFrame(frame) || !writer.repeatLastFrame(same - 1))
                return failure(writer.error());
            first += same;
        }
        shown(frames);
        return {};
    };
    SlideshowPictures pictures(photos, effects, timeline, MovieMaker::movieSide, kept, look, crops);
    if (motion) pictures.setMotion(focuses);
    if (Done played = pictures.play(encode, [&] { return context.isCancelled(); }); !played) return played;
    // A cancellation during the last picture is seen by no further check in play(), so it is
    // caught here before the file is completed.
    if (context.isCancelled()) return failure("Cancelled");
    if (!writer.finish()) return failure(writer.error());
    return {};
}
