// A slideshow render with moving pictures against the x264 floor of the same frames:
//   motion_render [PHOTO…]
// With no photo it draws 15 photos with faces near an edge (the face tests' canvases, portrait and
// landscape, at twice their size) into a temporary folder. The photos are loaded with their faces
// (as `render` loads them); then
//   render: the whole slideshow (faces' squares, motion, Circle Open between the photos, no song)
//           through MovieMaker into a movie, as `wishreel-cli render --motion` makes it;
//   floor:  the same frames made first and held in memory as YUV, then only the H.264 encode.
// Prints the wall and CPU seconds (every thread of the process) of both and the CPU ratio, and exits
// 1 when the ratio is above the target (1.3).
#include "FacePhotos.h"
#include "StageTiming.h"
#include "platform/faces/FaceSquare.h"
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
#include <vector>

namespace {

constexpr double target = 1.3;

struct Timing {
    double wall = 0, cpu = 0;
};

template <typename Stage> Result<Timing> timed(Stage&& stage) {
    QElapsedTimer wall;
    const double cpu = processCpuSeconds();
    wall.start();
    const Done done = stage();
    if (!done) return failure(done.error());
    return Timing{double(wall.nsecsElapsed()) / 1e9, processCpuSeconds() - cpu};
}

QSizeF uprightSize(const Image& photo) {
    const QSizeF stored = photo.bitmap.size();
    return photo.orientation & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

int fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    PhotoLoader::setUpDecoders();
    QStringList paths = app.arguments().mid(1);
    QTemporaryDir folder;
    if (paths.isEmpty())
        for (int i = 0; i < 15; ++i) {
            const facephotos::Photo& photo = facephotos::table()[size_t(i) % facephotos::table().size()];
            const QImage drawn = facephotos::draw(photo);
            paths << QDir(folder.path()).filePath(QString("photo%1.jpg").arg(i));
            if (!drawn.scaled(drawn.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .save(paths.last(), "JPEG", 90))
                return fail("cannot write " + paths.last());
        }
    const Result<QList<Image>> photos = PhotoLoader::loadWithFaces(paths);
    if (!photos) return fail(photos.error());
    std::vector<QRectF> crops;
    std::vector<QPointF> focuses;
    for (const Image& photo : *photos) {
        const std::vector<QRectF> faces = photo.faces.value_or(std::vector<QRectF>{});
        crops.push_back(FaceSquare::place(uprightSize(photo), faces));
        focuses.push_back(FaceSquare::focus(uprightSize(photo), faces));
    }
    const int effect = transitions::catalogueEntry(*transitions::catalogueIndexOf("Circle Open"))->code;
    const std::vector<int> effects(size_t(photos->size() - 1), effect);

    // The render, as the command line makes it.
    const Result<Timing> render = timed([&]() -> Done {
        MovieMaker maker(Url::fileURLWithPath(QDir(folder.path()).filePath("motion.mp4")));
        maker.setPreparation([&](SlideshowRender& r) -> Done {
            r.crops = crops;
            r.motion = true;
            r.focuses = focuses;
            return {};
        });
        if (const Done started = maker.createVideo(*photos, effects, Url(), MovieMaker::photoSeconds,
                                                   MovieMaker::transitionSeconds, {});
            !started)
            return started;
        maker.job()->waitForFinished();
        if (maker.job()->status() != MediaJob::Status::Completed) return failure(maker.job()->error());
        return {};
    });
    if (!render) return fail(render.error());

    // The floor: the same frames, made first, then the encode alone.
    const SlideshowTimeline timeline(int(photos->size()), MovieMaker::photoSeconds,
                                     MovieMaker::transitionSeconds, MovieMaker::framesPerSecond);
    SlideshowPictures pictures(*photos, effects, timeline, MovieMaker::movieSide, nullptr, std::nullopt,
                               crops);
    pictures.setMotion(focuses);
    std::vector<std::pair<ffmpeg::FramePtr, int64_t>> frames;
    const Done made = pictures.play(
        [&](const AVFrame& picture, int64_t count) -> Done {
            frames.emplace_back(copyOf(picture), count);
            if (!frames.back().first) return failure("Out of memory");
            return {};
        },
        [] { return false; });
    if (!made) return fail(made.error());
    MovieFileWriter::Options options;
    options.url = Url::fileURLWithPath(QDir(folder.path()).filePath("floor.mp4"));
    options.width = options.height = MovieMaker::movieSide;
    options.frameDuration = MediaTime(1, MovieMaker::framesPerSecond);
    const Result<Timing> floor = timed([&]() -> Done {
        MovieFileWriter writer(options);
        for (const auto& [picture, count] : frames)
            if (!writer.appendDecodedFrame(picture.get()) || !writer.repeatLastFrame(count - 1))
                return failure(writer.error());
        if (!writer.finish()) return failure(writer.error());
        return {};
    });
    if (!floor) return fail(floor.error());
    const double ratio = render->cpu / floor->cpu;
    std::printf("photos %lld, frames %lld\n", qlonglong(photos->size()), qlonglong(timeline.totalFrames()));
    std::printf("render with motion: %.2f s wall, %.2f s CPU\n", render->wall, render->cpu);
    std::printf("x264 floor of the same frames: %.2f s wall, %.2f s CPU\n", floor->wall, floor->cpu);
    std::printf("render / floor (CPU): %.3f (target %.1f); wall: %.3f\n", ratio, target,
                render->wall / floor->wall);
    return ratio <= target ? 0 : 1;
}
