// render PHOTO… -o OUT.mp4: makes a slideshow movie from photos, as the editor does.
#include "Captions.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Decorations.h"
#include "FilterLook.h"
#include "GlitterStep.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "TemporaryFolder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/MovieFilter.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/ui/PhotoLoader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// As many photos as the photo picker lets a person choose for one slideshow.
constexpr int maxPhotos = 15;

// A transition by catalogue index or display name (the first entry of that name).
const transitions::CatalogueEntry* findTransition(const QString& transition) {
    bool isNumber = false;
    const int index = transition.toInt(&isNumber);
    if (isNumber) return transitions::catalogueEntry(index);
    const std::optional<int> found = transitions::catalogueIndexOf(transition);
    return found ? transitions::catalogueEntry(*found) : nullptr;
}

// "none" (no sound: an empty URL), a sound file or a catalogue song.
Result<Url> songUrl(const QString& song) {
    if (song.compare("none", Qt::CaseInsensitive) == 0) return Url();
    const QFileInfo file(song);
    const Url url =
        file.isFile() ? Url::fileURLWithPath(file.absoluteFilePath()) : Bundle::urlForResource(song, "mp3");
    if (url.isEmpty()) return failure("no song named \"" + song + "\" and no such file");
    const Result<std::shared_ptr<UrlAsset>> opened = cli::openMedia(url.path());
    if (!opened) return failure(opened.error());
    if ((*opened)->tracksWithMediaType(MediaType::Audio).empty()) return failure(song + " holds no sound");
    return url;
}

} // namespace

int cli::render(const QStringList& arguments) {
    CommandLine line(
        "render",
        "PHOTO... -o OUT.mp4 [--transition NAME|INDEX] [--song NAME|FILE|none] [--filter N] [--glitter N] "
        "[--frame N] [--theme NAME] [--sticker NAME@X,Y[,ANGLE]]... [--text TEXT [--font NAME] "
        "[--text-color #RRGGBB]]... [--json]",
        QString("Makes a slideshow movie of 1 to %1 photos, as the editor does: each photo is cut to "
                "its centred square and holds for %2 s, each transition takes %3 s, in a %4 x %4 "
                "movie at %5 frames per second.")
            .arg(maxPhotos)
            .arg(MovieMaker::photoSeconds)
            .arg(MovieMaker::transitionSeconds)
            .arg(MovieMaker::movieSide)
            .arg(MovieMaker::framesPerSecond));
    const QCommandLineOption output(QStringList{"o", "output"},
                                    "The movie file to write (replaced if it exists).", "OUT.mp4");
    const QCommandLineOption transition(
        "transition",
        QString("The transition between the photos: a display name or a catalogue "
                "index 0-%1 (default Circle).")
            .arg(transitions::kCatalogueSize - 1),
        "NAME|INDEX", "Circle");
    const QCommandLineOption song(
        "song",
        "The song: a catalogue song's name, a sound file or none (default Ravello Happy "
        "Birthday).",
        "NAME|FILE|none", "Ravello Happy Birthday");
    const QCommandLineOption filter(
        "filter",
        QString("Recolours the movie through a colour look, 1-%1 as in the editor's strip.").arg(lookCount),
        "N");
    const QCommandLineOption glitter(
        "glitter",
        QString("Lays glitter over the whole movie, 1-%1 as in the editor's strip.").arg(glitterCount), "N");
    const QCommandLineOption json("json", "Describes the movie written as JSON on standard output.");
    line.parser.addOptions({output, transition, song, filter, glitter, json});
    const DecorationOptions decorationOptions(line.parser);
    const CaptionOptions captionOptions(line.parser);
    line.parser.addPositionalArgument("PHOTO", "The photos, in the order they are shown.", "PHOTO...");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList photos = line.parser.positionalArguments();
    if (photos.isEmpty()) return fail("no photos given");
    if (photos.size() > maxPhotos) return fail(QString("at most %1 photos make a slideshow").arg(maxPhotos));
    if (!line.parser.isSet(output)) return fail("-o needs the movie file to write");
    const Result<QString> path = CommandLine::outputFile(line.parser.value(output), photos);
    if (!path) return fail(path.error());
    const transitions::CatalogueEntry* effect = findTransition(line.parser.value(transition));
    if (!effect)
        return fail(QString("unknown transition \"%1\" (a name or an index 0-%2)")
                        .arg(line.parser.value(transition))
                        .arg(transitions::kCatalogueSize - 1));
    const Result<Url> songURL = songUrl(line.parser.value(song));
    if (!songURL) return fail(songURL.error());
    std::optional<LookupFilter> look;
    if (line.parser.isSet(filter)) {
        Result<LookupFilter> named = lookNumbered(line.parser.value(filter));
        if (!named) return fail(named.error());
        look = std::move(named).value();
    }
    std::optional<QImage> sparkle;
    if (line.parser.isSet(glitter)) {
        Result<QImage> named = glitterNumbered(line.parser.value(glitter));
        if (!named) return fail(named.error());
        sparkle = std::move(named).value();
    }
    Result<Decorations> decorations = decorationOptions.read(line.parser);
    if (!decorations) return fail(decorations.error());
    const Result<std::vector<CaptionRequest>> captions = captionOptions.read(line.parser, arguments);
    if (!captions) return fail(captions.error());
    decorations.value().captions = *captions;
    const bool decorated = !decorations->isEmpty();
    const Result<QList<Image>> pictures = PhotoLoader::loadSquares(photos);
    if (!pictures) return fail(pictures.error());

    // The slideshow goes through each step asked for on its way to the output (colour look,
    // glitter, then the theme and the overlay): each step but the last writes a temporary
    // movie, which the next step removes.
    QString scratch;
    if (look || sparkle || decorated) {
        const Result<QString> folder = temporaryFolder();
        if (!folder) return fail(folder.error(), kExitFailed);
        scratch = *folder;
    }
    const auto nextMovie = [&path, &scratch](bool last) {
        return last ? Url::fileURLWithPath(*path) : Url::fileURLWithPath(scratch + Uuid::string() + ".mp4");
    };
    const Url slideshow = nextMovie(!look && !sparkle && !decorated);
    MovieMaker maker(slideshow);
    const int code = runJob([&]() -> Result<MediaJob*> {
        const Done started =
            maker.createVideo(*pictures, std::vector<int>(size_t(pictures->size() - 1), effect->code),
                              *songURL, MovieMaker::photoSeconds, MovieMaker::transitionSeconds, {});
        if (!started) return failure(started.error());
        return maker.job();
    });
    if (code != kExitOk) return code;
    Url movie = slideshow;
    if (look) {
        const Url recoloured = nextMovie(!sparkle && !decorated);
        std::unique_ptr<MediaJob> job = MovieFilter::makeJob(movie, *look, recoloured);
        const int filtered = runJob([&job]() -> Result<MediaJob*> {
            job->start();
            return job.get();
        });
        QFile::remove(movie.path());
        if (filtered != kExitOk) return filtered;
        movie = recoloured;
    }
    if (sparkle) {
        const Url sparkled = nextMovie(!decorated);
        const int laid = layGlitter(movie, *sparkle, sparkled.path());
        QFile::remove(movie.path());
        if (laid != kExitOk) return laid;
        movie = sparkled;
    }
    if (decorated)
        if (const int code = decorate(movie, *decorations, *path); code != kExitOk) return code;
    const qsizetype count = pictures->size();
    if (line.parser.isSet(json))
        printJson({{"output", *path},
                   {"photos", count},
                   {"seconds", double(count) * MovieMaker::photoSeconds +
                                   double(count - 1) * MovieMaker::transitionSeconds},
                   {"width", MovieMaker::movieSide},
                   {"height", MovieMaker::movieSide}});
    else
        std::fputs((*path + "\n").toUtf8().constData(), stdout);
    return kExitOk;
}
