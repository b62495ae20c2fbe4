// Times the stages of a slideshow render on their own, for bench/render_vs_ffmpeg.sh:
//   slideshow_stages decode PHOTO…   the photos decoded to their centred squares, as `render` does
//   slideshow_stages encode PHOTO…   the encoder alone: every picture of the slideshow (Circle Open
//                                    between the photos) is made first and held in memory, then
//                                    only the H.264 encode of the 1080 × 1080 movie is timed
// Prints one line: "<seconds wall> <seconds CPU>" of the timed stage (CPU: every thread of the process).
#include "StageTiming.h"
#include "platform/media/FFmpegOwners.h"
#include "platform/media/MovieFileWriter.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/media/slideshow/SlideshowPictures.h"
#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/ui/PhotoLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Times `stage` and prints its wall and CPU seconds; the exit code is whether it succeeded.
template <typename Stage> int timed(Stage&& stage) {
    QElapsedTimer wall;
    const double cpu = processCpuSeconds();
    wall.start();
    const Done done = stage();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    if (!done) {
        std::fprintf(stderr, "%s\n", qPrintable(done.error()));
        return 1;
    }
    std::printf("%.3f %.3f\n", seconds, processCpuSeconds() - cpu);
    return 0;
}

int decode(const QStringList& paths) {
    return timed([&]() -> Done {
        const Result<QList<Image>> squares = PhotoLoader::loadSquares(paths);
        if (!squares) return failure(squares.error());
        return {};
    });
}

int encode(const QStringList& paths) {
    const Result<QList<Image>> squares = PhotoLoader::loadSquares(paths);
    if (!squares) {
        std::fprintf(stderr, "%s\n", qPrintable(squares.error()));
        return 1;
    }
    const int effect = transitions::catalogueEntry(*transitions::catalogueIndexOf("Circle Open"))->code;
    const SlideshowTimeline timeline(squares->size(), MovieMaker::photoSeconds, MovieMaker::transitionSeconds,
                                     MovieMaker::framesPerSecond);
    SlideshowPictures pictures(*squares, std::vector<int>(size_t(squares->size() - 1), effect), timeline,
                               MovieMaker::movieSide);
    std::vector<std::pair<ffmpeg::FramePtr, int64_t>> frames;
    const Done made = pictures.play(
        [&](const AVFrame& picture, int64_t count) -> Done {
            frames.emplace_back(copyOf(picture), count);
            if (!frames.back().first) return failure("Out of memory");
            return {};
        },
        [] { return false; });
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(made.error()));
        return 1;
    }
    QTemporaryDir folder;
    MovieFileWriter::Options options;
    options.url = Url::fileURLWithPath(QDir(folder.path()).filePath("floor.mp4"));
    options.width = options.height = MovieMaker::movieSide;
    options.frameDuration = MediaTime(1, MovieMaker::framesPerSecond);
    return timed([&]() -> Done {
        MovieFileWriter writer(options);
        for (const auto& [picture, count] : frames)
            if (!writer.appendDecodedFrame(picture.get()) || !writer.repeatLastFrame(count - 1))
                return failure(writer.error());
        if (!writer.finish()) return failure(writer.error());
        return {};
    });
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    PhotoLoader::setUpDecoders();
    QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (arguments.size() < 2 || (mode != "decode" && mode != "encode")) {
        std::fprintf(stderr, "usage: slideshow_stages decode|encode PHOTO PHOTO…\n");
        return 2;
    }
    return mode == "decode" ? decode(arguments) : encode(arguments);
}
