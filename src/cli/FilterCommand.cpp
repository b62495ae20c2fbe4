// filter IN --look N -o OUT.mp4: recolours a movie through one of the editor's looks.
#include "CommandLine.h"
#include "Commands.h"
#include "FilterLook.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "platform/media/MovieFilter.h"

#include <cstdio>

// Settles the output path and the look before opening the movie, so a mistyped number is reported
// without touching the input. Each refusal up to the job returns kExitBadInput; after that
// runJob() decides the code.
int cli::filter(const QStringList& arguments) {
    CommandLine line("filter", "IN --look N -o OUT.mp4 [--json]",
                     QString("Recolours every picture of a movie through one of the editor's %1 colour "
                             "looks; the movie keeps its size, length and sound.")
                         .arg(lookCount));
    const QCommandLineOption output = line.outputOption("OUT.mp4", "The movie file to write.");
    const QCommandLineOption look("look", QString("The look, 1-%1 as in the editor's strip.").arg(lookCount),
                                  "N");
    const QCommandLineOption json("json", "Describes the movie written as JSON on standard output.");
    line.parser.addOptions({output, look, json});
    line.parser.addPositionalArgument("IN", "The movie to recolour.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList inputs = line.parser.positionalArguments();
    if (inputs.size() != 1 || !line.parser.isSet(output) || !line.parser.isSet(look))
        return fail("filter needs one IN, --look N and -o OUT.mp4");
    const Result<QString> path = line.outputFile(line.parser.value(output), inputs);
    if (!path) return fail(path.error());
    // Not const, because the loaded lookup is moved into the job further down and must not be used
    // after that.
    Result<LookupFilter> lookup = lookNumbered(line.parser.value(look));
    if (!lookup) return fail(lookup.error());
    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(inputs.first());
    if (!opened) return fail(opened.error());
    const auto video = (*opened)->tracksWithMediaType(MediaType::Video);
    // Also guards the video.front() calls in the JSON below, which need at least one track.
    if (video.empty()) return fail(inputs.first() + " holds no pictures");

    // Making the job does not start it; the function given to runJob() does. This unique_ptr keeps
    // ownership, and runJob() only gets a plain pointer.
    std::unique_ptr<MediaJob> job =
        MovieFilter::makeJob((*opened)->url(), std::move(lookup).value(), Url::fileURLWithPath(*path));
    const int code = runJob([&job]() -> Result<MediaJob*> {
        job->start();
        return job.get();
    });
    if (code != kExitOk) return code;
    // Length and size are read from the input, which works because recolouring keeps both. Without
    // --json the output's absolute path is printed instead.
    if (line.parser.isSet(json))
        printJson({{"output", *path},
                   {"seconds", (*opened)->duration().seconds()},
                   {"width", video.front()->naturalSize().width()},
                   {"height", video.front()->naturalSize().height()}});
    else
        std::fputs((*path + "\n").toUtf8().constData(), stdout);
    return kExitOk;
}
