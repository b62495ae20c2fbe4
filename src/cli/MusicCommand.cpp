// music IN --song FILE -o OUT: gives a movie another sound, as the editor does
// with a song of the user's own: the song is exported to M4A, the movie's
// pictures are copied without their sound, and the song is laid under them.
#include "CommandLine.h"
#include "Commands.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "TemporaryFolder.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioExport.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Intermediate files of one run in `folder`, removed when it ends.
struct TemporaryFiles {
    // Fresh UUIDs keep runs that share the folder from writing to each other's files. The name is
    // appended directly, so `folder` must end with '/'.
    explicit TemporaryFiles(const QString& folder)
        : song(Url::fileURLWithPath(folder + Uuid::string() + ".m4a")),
          silent(Url::fileURLWithPath(folder + Uuid::string() + ".mp4")) {}
    // A copy's destructor would delete the files while the original still needs them.
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    Url song;
    Url silent;
    // Runs on each return after construction, also when a step failed before writing its file:
    // QFile::remove() then just returns false.
    ~TemporaryFiles() {
        QFile::remove(song.path());
        QFile::remove(silent.path());
    }
};
} // namespace

int cli::music(const QStringList& arguments) {
    CommandLine line("music", "IN --song FILE -o OUT [--json]",
                     "Replaces a movie's sound by a song: the song starts with the first picture, repeats "
                     "while it is shorter than the movie and is cut where the movie ends. The pictures are "
                     "copied as they are when they are H.264.");
    const QCommandLineOption output = line.outputOption("OUT", "The movie to write.");
    const QCommandLineOption song("song", "The song: an MP3, M4A/AAC, OGG/Opus, FLAC or WAV file.", "FILE");
    const QCommandLineOption json("json", "Describes the movie written as JSON on standard output.");
    line.parser.addOptions({output, song, json});
    line.parser.addPositionalArgument("IN", "The movie.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList inputs = line.parser.positionalArguments();
    if (inputs.size() != 1 || !line.parser.isSet(output) || !line.parser.isSet(song))
        return fail("music needs one IN, --song FILE and -o OUT");
    // Made absolute once, so the output check and the export work with the same path.
    const QString songPath = QFileInfo(line.parser.value(song)).absoluteFilePath();
    const Result<QString> path = line.outputFile(line.parser.value(output), inputs + QStringList{songPath});
    if (!path) return fail(path.error());
    const Result<std::shared_ptr<UrlAsset>> movie = openMedia(inputs.first());
    if (!movie) return fail(movie.error());
    // openMedia also accepts a file that holds only sound, so pictures are asked for separately.
    if ((*movie)->tracksWithMediaType(MediaType::Video).empty())
        return fail("no pictures in " + inputs.first());
    const Url songFile = Url::fileURLWithPath(songPath);
    if (const Done usable = AudioExport::checkSong(songFile); !usable) return fail(usable.error());

    const Result<QString> scratch = temporaryFolder();
    // Up to here a failure is bad input; a missing scratch folder is a failure of the run and gets
    // the other exit code.
    if (!scratch) return fail(scratch.error(), kExitFailed);
    // Declared before the export and the job, so it is destroyed after them: the files are removed
    // once nothing is left to write them.
    TemporaryFiles files(*scratch);
    const auto songExport = AudioExport::exportAudioToM4A(songFile, files.song);
    if (!songExport) return fail(AudioExport::unableToCreateExporter(songFile, "it holds no sound"));
    // runJob gets a plain pointer, so the session must live outside the lambda until the wait is
    // over.
    int code = runJob([&]() -> Result<MediaJob*> {
        songExport->exportAsynchronously({});
        return songExport->job();
    });
    std::unique_ptr<MediaJob> job;
    // Runs one step to its end. The job is kept in the outer variable because the lambda given to
    // runJob returns before the waiting starts; storing the next job destroys the finished one.
    auto run = [&](std::unique_ptr<MediaJob> next) {
        job = std::move(next);
        return runJob([&]() -> Result<MediaJob*> {
            job->start();
            return job.get();
        });
    };
    // Each step runs only when the one before it completed. After a failure the remaining steps
    // are skipped and that step's code is returned, its reason already printed by runJob.
    if (code == kExitOk) code = run(AudioExport::exportVideoTrackOnly((*movie)->url(), files.silent));
    const Url merged = Url::fileURLWithPath(*path);
    // Reads both intermediate files, so it has to come last.
    if (code == kExitOk) code = run(AudioExport::mergeSongIntoMovie(files.silent, files.song, merged));
    if (code == kExitOk && line.parser.isSet(json))
        printJson({{"output", *path}, {"seconds", UrlAsset::assetWithURL(merged)->duration().seconds()}});
    return code;
}
