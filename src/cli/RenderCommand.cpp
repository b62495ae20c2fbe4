// render PHOTO… -o OUT.mp4: makes a greeting movie from photos, as the editor does; or from a
// project file, which it can also write.
#include "Captions.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Decorations.h"
#include "FilterLook.h"
#include "MaxSize.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "greeting/GreetingFile.h"
#include "greeting/GreetingOverlay.h"
#include "greeting/GreetingRender.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/Asset.h"
#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PhotoLoader.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// The pictures' size of the movie written (smaller than the square when --max-size scaled it down).
QSize movieSize(const QString& path) {
    // Opens the file again, so the answer is the size on disk after any fitting.
    const auto tracks =
        UrlAsset::assetWithURL(Url::fileURLWithPath(path))->tracksWithMediaType(MediaType::Video);
    // Without a video track the result is a default QSize, whose width and height are both -1.
    return tracks.empty() ? QSize() : tracks.front()->naturalSize().toSize();
}

// A transition by catalogue index or display name (the first entry of that name).
std::optional<int> findTransition(const QString& transition) {
    // Text that reads as a whole number is always taken as an index: one outside the catalogue
    // gives nothing and is not tried as a name.
    bool isNumber = false;
    const int index = transition.toInt(&isNumber);
    if (isNumber) return transitions::catalogueEntry(index) ? std::optional(index) : std::nullopt;
    return transitions::catalogueIndexOf(transition);
}

// "none" (no sound), a sound file or a catalogue song, into the greeting.
Done chooseSong(const QString& song, Greeting& greeting) {
    // Both are emptied first, so at most one of them is set afterwards; with "none" both stay
    // empty.
    greeting.song.clear();
    greeting.songFile.clear();
    // Tested before the file, so a sound file called none has to be given with a path, such as
    // ./none.
    if (song.compare("none", Qt::CaseInsensitive) == 0) return {};
    const QFileInfo file(song);
    // An existing file wins over a catalogue song of the same name.
    const Url url =
        file.isFile() ? Url::fileURLWithPath(file.absoluteFilePath()) : Bundle::urlForResource(song, "mp3");
    if (url.isEmpty()) return failure("no song named \"" + song + "\" and no such file");
    // Opened only to check it; the greeting keeps the name or path, not the asset.
    const Result<std::shared_ptr<UrlAsset>> opened = cli::openMedia(url.path());
    if (!opened) return failure(opened.error());
    // openMedia also lets a movie without sound through, so an audio track is asked for here.
    if ((*opened)->tracksWithMediaType(MediaType::Audio).empty()) return failure(song + " holds no sound");
    if (file.isFile())
        greeting.songFile = file.absoluteFilePath();
    else
        greeting.song = song;
    return {};
}

// The greeting's photos loaded: only their centred squares when nothing else of them is shown;
// else whole, with their faces found when the square is to keep them.
Result<QList<Image>> loadPhotos(const Greeting& greeting) {
    QStringList paths;
    bool cropped = false;
    for (const Greeting::Photo& photo : greeting.photos) {
        paths << photo.path;
        cropped = cropped || !photo.crop.isEmpty();
    }
    // Face keeping comes first: with it set, crops do not change how the photos are loaded.
    if (greeting.keepFaces) return PhotoLoader::loadWithFaces(paths);
    // One cropped photo is enough to have all of them loaded whole, since a crop may reach outside
    // the centred square.
    if (!cropped) return PhotoLoader::loadSquares(paths);
    QList<Image> photos;
    for (const QString& path : paths) {
        Result<Image> photo = PhotoLoader::load(path);
        // The first photo that cannot be loaded ends the loop, and its path is put before the
        // reason so the user can tell which one it was.
        if (!photo) return failure(path + ": " + photo.error());
        photos << *photo;
    }
    return photos;
}

// The files a render reads: the project file (when one is given), the photos and the song file.
QStringList inputFiles(const Greeting& greeting, const QString& project) {
    // The song file is empty for a catalogue song or no song, so the list may start with an empty
    // entry.
    QStringList files{greeting.songFile};
    if (!project.isEmpty()) files << project;
    for (const Greeting::Photo& photo : greeting.photos)
        files << photo.path;
    return files;
}

} // namespace

// Builds one Greeting, either from a project file or from photos and options, and from then on
// treats both alike. Fonts, output paths and the size limit are checked before the slow work. Then
// the project is saved if asked for, the photos are loaded, the movie is rendered and, with a
// limit, fitted. Standard output gets only the final path or JSON; notes and errors go to standard
// error.
int cli::render(const QStringList& arguments) {
    CommandLine line(
        "render",
        "(PHOTO... | --project GREETING.json) -o OUT.mp4 [--transition NAME|INDEX] [--song NAME|FILE|none] "
        "[--crop faces|centre] [--motion] [--beat] [--filter N] [--glitter N] [--frame N] [--theme NAME] "
        "[--sticker "
        "NAME@X,Y[,ANGLE]]... "
        "[--text TEXT [--font NAME] [--text-color #RRGGBB]]... [--save-project GREETING.json] [--max-size "
        "MB] [--json]",
        QString("Makes a greeting movie of 1 to %1 photos, as the editor does: each photo is cut to "
                "a square (holding its faces, or its centred one) and holds for %2 s, each transition takes "
                "%3 s, in a %4 x %4 "
                "movie at %5 frames per second, decorated in the same pass. A project file holds "
                "the whole greeting.")
            .arg(Greeting::maxPhotos)
            .arg(MovieMaker::photoSeconds)
            .arg(MovieMaker::transitionSeconds)
            .arg(MovieMaker::movieSide)
            .arg(MovieMaker::framesPerSecond));
    const QCommandLineOption output = line.outputOption("OUT.mp4", "The movie file to write.");
    const QCommandLineOption project("project",
                                     "Renders the greeting of a project file (instead of photos and "
                                     "decoration options).",
                                     "GREETING.json");
    const QCommandLineOption saveProject = line.outputOption(
        "GREETING.json", "Writes the greeting the options describe as a project file.", {"save-project"});
    // The default is returned by value() while isSet() stays false, so a greeting made without the
    // option goes through the same lookup as a named transition.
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
    const QCommandLineOption crop("crop",
                                  "Where each photo's square lies: faces (holding the faces found in the "
                                  "photo, else its centre; the default) or centre.",
                                  "faces|centre", "faces");
    const QCommandLineOption motion("motion",
                                    "Moving pictures: each photo slowly zooms (in and out by turns) and "
                                    "drifts toward its faces or its centre, through its transitions too.");
    const QCommandLineOption beat("beat",
                                  "Cuts to the beat: each transition starts on a bar line of the song, each "
                                  "photo holds at least 1.5 s. A song without a clear beat keeps the usual "
                                  "timing (said on standard error).");
    const QCommandLineOption json("json", "Describes the movie written as JSON on standard output.");
    const QCommandLineOption maxSize = maxsize::option();
    line.parser.addOptions(
        {output, project, saveProject, transition, song, crop, motion, beat, filter, maxSize, json});
    // Both get the parser before parse() runs: --sticker, --text and the like are not among the
    // options added above, and one the parser does not know by then would be refused.
    const DecorationOptions decorationOptions(line.parser);
    const CaptionOptions captionOptions(line.parser);
    line.parser.addPositionalArgument("PHOTO", "The photos, in the order they are shown.", "PHOTO...");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList photos = line.parser.positionalArguments();

    Greeting greeting;
    if (line.parser.isSet(project)) {
        // The options that may go with a project file. optionNames() gives names as they were
        // typed, so the short and the long form of the output option both have to be listed.
        const QStringList alongside{"project", "o", "output", "save-project", "json"};
        // Only options really given are in this list; defaults such as Circle for --transition are
        // not, and so raise no complaint.
        for (const QString& name : line.parser.optionNames())
            if (!alongside.contains(name))
                return fail("--project holds the whole greeting: give no --" + name + " with it");
        if (!photos.isEmpty()) return fail("--project holds the whole greeting: give no photos with it");
        Result<Greeting> read = GreetingFile::load(line.parser.value(project));
        if (!read) return fail(line.parser.value(project) + ": " + read.error());
        greeting = std::move(read).value();
    } else {
        if (photos.isEmpty()) return fail("no photos given");
        if (photos.size() > Greeting::maxPhotos)
            return fail(QString("at most %1 photos make a slideshow").arg(Greeting::maxPhotos));
        // Photos from the command line carry no crop, so with --crop centre loadPhotos takes the
        // route that loads only their squares.
        for (const QString& photo : photos)
            greeting.photos.push_back({QFileInfo(photo).absoluteFilePath(), {}});
        const std::optional<int> effect = findTransition(line.parser.value(transition));
        if (!effect)
            return fail(QString("unknown transition \"%1\" (a name or an index 0-%2)")
                            .arg(line.parser.value(transition))
                            .arg(transitions::kCatalogueSize - 1));
        greeting.transition = *effect;
        const QString square = line.parser.value(crop);
        if (square != "faces" && square != "centre")
            return fail("--crop: \"" + square + "\" is neither faces nor centre");
        greeting.keepFaces = square == "faces";
        greeting.motion = line.parser.isSet(motion);
        greeting.cutToBeat = line.parser.isSet(beat);
        if (const Done chosen = chooseSong(line.parser.value(song), greeting); !chosen)
            return fail(chosen.error());
        // This option has no default, so without it the greeting's look is left as it was.
        if (line.parser.isSet(filter)) {
            const Result<QString> look = lookName(line.parser.value(filter));
            if (!look) return fail(look.error());
            greeting.look = *look;
        }
        // Has to come before the captions are placed, as their order is counted from the number of
        // stickers read here.
        if (const Done read = decorationOptions.read(line.parser, greeting); !read) return fail(read.error());
        // The raw arguments go along because a --font or --text-color belongs to a --text, and the
        // values of a single option do not show that order.
        Result<std::vector<Greeting::Caption>> captions = captionOptions.read(line.parser, arguments);
        if (!captions) return fail(captions.error());
        // The loop below lifts each caption by the number of stickers: with 3 stickers, captions
        // ordered 0 and 1 become 3 and 4.
        greeting.captions = std::move(captions).value();
        // Captions lie over the stickers.
        for (Greeting::Caption& caption : greeting.captions)
            caption.order += int(greeting.stickers.size());
    }
    // The captions' faces are loaded here, once, before the render's thread draws with them; a face
    // missing from the bundle is bad input.
    for (const Greeting::Caption& caption : greeting.captions)
        if (!Fonts::fontWithName(caption.font, GreetingOverlay::captionLayoutSize))
            return fail("The font " + caption.font + " is missing.");
    // Either file is enough. With --save-project alone the command ends after saving and renders
    // nothing.
    if (!line.parser.isSet(output) && !line.parser.isSet(saveProject))
        return fail("-o needs the movie file to write");
    // Read before the render, so a mistyped size is reported at once and not after the movie has
    // been made.
    const Result<std::optional<int64_t>> sizeLimit = maxsize::limit(line.parser, maxSize);
    if (!sizeLimit) return fail(sizeLimit.error());
    const QStringList inputs = inputFiles(greeting, line.parser.value(project));
    // Without -o this is a success holding an empty path, not an error; the return after saving
    // keeps that empty path from reaching the render.
    const Result<QString> path =
        line.parser.isSet(output) ? line.outputFile(line.parser.value(output), inputs) : QString();
    if (!path) return fail(path.error());
    if (line.parser.isSet(saveProject)) {
        const Result<QString> projectFile = line.outputFile(line.parser.value(saveProject), inputs);
        if (!projectFile) return fail(projectFile.error());
        // Saved before the photos are loaded, so the project file remains even if the loading or
        // the render then fails. A file that cannot be written is a failed run, not bad input,
        // hence the exit code.
        if (const Done saved = GreetingFile::save(greeting, *projectFile); !saved)
            return fail(saved.error(), kExitFailed);
        if (!line.parser.isSet(output)) return kExitOk;
    }
    const Result<QList<Image>> pictures = loadPhotos(greeting);
    if (!pictures) return fail(pictures.error());

    // Lives outside the lambda because runJob goes on using the job's pointer after the lambda has
    // returned.
    GreetingRender render(Url::fileURLWithPath(*path));
    // A refusal to start comes back as a failure, which runJob prints and turns into the exit code
    // for bad input; a job that fails later gets the other code.
    const int code = runJob([&]() -> Result<MediaJob*> {
        const Done started = render.start(greeting, *pictures, {});
        if (!started) return failure(started.error());
        return render.job();
    });
    if (code != kExitOk) return code;
    // Asked only after a completed render, and written to standard error so that a script reading
    // the path or the JSON is not disturbed.
    if (greeting.cutToBeat && render.keptUsualTiming())
        std::fputs(("No clear beat in the song: " + BeatMap::noClearBeatMessage() +
                    " The movie keeps the usual timing.\n")
                       .toUtf8()
                       .constData(),
                   stderr);
    // One star reaches the optional inside the Result, two the number of bytes. Fitting comes
    // before the report, because it may change the picture size; if it fails, its code is returned
    // and no path or JSON is printed.
    if (*sizeLimit)
        if (const int fitted = maxsize::fitInPlace(*path, **sizeLimit); fitted != kExitOk) return fitted;
    const qsizetype count = pictures->size();
    // The length is taken from the render, but width and height are read from the file, which
    // fitting may have scaled down.
    if (line.parser.isSet(json))
        printJson({{"output", *path},
                   {"photos", count},
                   {"seconds", render.movieSeconds()},
                   {"width", movieSize(*path).width()},
                   {"height", movieSize(*path).height()}});
    else
        std::fputs((*path + "\n").toUtf8().constData(), stdout);
    return kExitOk;
}
