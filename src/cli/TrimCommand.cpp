// trim IN --from S --to E [--square] -o OUT.mp4: cuts a part of a movie, as the trim screen does.
#include "CommandLine.h"
#include "Commands.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "platform/media/MovieTrim.h"

// Checks what the arguments alone can tell first, then opens the movie to check its pictures and
// length, and only then makes the job. Each refusal before the job leaves the output unwritten.
int cli::trim(const QStringList& arguments) {
    CommandLine line("trim", "IN --from S --to E [--square] -o OUT.mp4 [--json]",
                     "Cuts the part of a movie between two times into a new movie; with --square the part "
                     "becomes an upright square clip of the picture's centre, its side the shorter side (at "
                     "most 1080 pixels).");
    const QCommandLineOption output = line.outputOption("OUT.mp4", "The movie to write.");
    const QCommandLineOption from("from", "Start of the part, in seconds.", "S");
    const QCommandLineOption to("to", "End of the part, in seconds.", "E");
    const QCommandLineOption square("square", "Makes the part an upright centred square clip.");
    const QCommandLineOption json("json", "Describes the movie written as JSON on standard output.");
    line.parser.addOptions({output, from, to, square, json});
    line.parser.addPositionalArgument("IN", "The movie.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList inputs = line.parser.positionalArguments();
    if (inputs.size() != 1 || !line.parser.isSet(output)) return fail("trim needs one IN and -o OUT.mp4");
    const Result<QString> path = line.outputFile(line.parser.value(output), inputs);
    if (!path) return fail(path.error());
    // Two layers: the Result fails when the value cannot be used, the optional inside it is empty
    // when the option was not given. That is why the times are read with two stars further on.
    const Result<std::optional<double>> start = line.seconds(from), end = line.seconds(to);
    if (!start) return fail(start.error());
    if (!end) return fail(end.error());
    if (!*start || !*end) return fail("trim needs --from and --to");
    // Equal times are refused as well, since the part would be empty; the negated form also turns
    // away NaN.
    if (!(**end > **start)) return fail("--to must come after --from");

    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(inputs.first());
    if (!opened) return fail(opened.error());
    const UrlAsset& movie = **opened;
    if (movie.tracksWithMediaType(MediaType::Video).empty()) return fail(inputs.first() + " has no pictures");
    // A start exactly at the end is refused too: a 10 s movie takes --from 9.9 but not --from 10.
    if (!(**start < movie.duration().seconds()))
        return fail(QString("--from lies past the end of %1 (%2 s)")
                        .arg(inputs.first())
                        .arg(movie.duration().seconds()));

    // Times are held in thousandths of a second. With --from 1.5 and --to 4.25 the part starts at
    // 1500 and lasts 4250 - 1500 = 2750.
    const MediaTime first = MediaTime::fromSeconds(**start, 1000);
    // The range is a start and a duration, not a start and an end, so the start is subtracted from
    // the end.
    const MovieTrim trim{movie.url(),
                         {first, MediaTime::fromSeconds(**end, 1000) - first},
                         line.parser.isSet(square),
                         Url::fileURLWithPath(*path)};
    // Owned out here because runJob keeps only a pointer and waits after the lambda has returned.
    std::unique_ptr<MediaJob> job;
    const int code = runJob([&]() -> Result<MediaJob*> {
        // The title also appears in the progress lines and in the message for a cancelled job, so
        // it is worded to fit both.
        job = trim.job(trim.square ? "Making the square clip" : "Trimming the movie");
        job->start();
        return job.get();
    });
    if (code == kExitOk && line.parser.isSet(json)) {
        // Length and size are read back from the finished file, as the part written may differ
        // from the one asked for, above all in size with --square.
        const auto written = UrlAsset::assetWithURL(trim.destination);
        const auto video = written->tracksWithMediaType(MediaType::Video);
        // A file without a video track gives a default QSizeF, which is reported as -1 by -1.
        const QSizeF size = video.empty() ? QSizeF() : video.front()->naturalSize();
        printJson({{"output", *path},
                   {"seconds", written->duration().seconds()},
                   {"width", int(size.width())},
                   {"height", int(size.height())}});
    }
    return code;
}
