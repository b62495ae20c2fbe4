// export IN -o OUT: runs an export session on a file, as the screens do.
#include "CommandLine.h"
#include "Commands.h"
#include "MaxSize.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "platform/media/AssetExportSession.h"

// Checks the arguments that need no media first, then opens the input, sets up the session, runs
// it, and finally fits and describes the written file. Refusals before the job starts use fail()'s
// default code, kExitBadInput; from then on the code comes from runJob() or the fitting step.
int cli::exportMovie(const QStringList& arguments) {
    CommandLine line(
        "export",
        "IN -o OUT [--from S] [--to E] [--preset highest|m4a] [--network] [--upright] [--max-size MB] "
        "[--json]",
        "Exports a movie or a part of it, as the screens do; the output's extension chooses the file "
        "type (.mp4, .m4v, .mov, .m4a).");
    const QCommandLineOption output = line.outputOption("OUT", "The file to write.");
    const QCommandLineOption from("from", "Start of the part to export, in seconds (default: the start).",
                                  "S");
    const QCommandLineOption to("to", "End of the part to export, in seconds (default: the end).", "E");
    const QCommandLineOption preset("preset",
                                    "highest: a movie at the highest quality (default); m4a: the sound only.",
                                    "highest|m4a", "highest");
    const QCommandLineOption network("network",
                                     "Puts the file's index in front, for playing while it downloads.");
    const QCommandLineOption upright("upright", "Turns the pictures upright, as the movie is shown.");
    const QCommandLineOption json("json", "Describes the file written as JSON on standard output.");
    const QCommandLineOption maxSize = maxsize::option();
    line.parser.addOptions({output, from, to, preset, network, upright, maxSize, json});
    line.parser.addPositionalArgument("IN", "The movie or sound file.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList inputs = line.parser.positionalArguments();
    if (inputs.size() != 1 || !line.parser.isSet(output)) return fail("export needs one IN and -o OUT");
    const Result<QString> path = line.outputFile(line.parser.value(output), inputs);
    if (!path) return fail(path.error());
    // Two layers: the Result tells whether the value was usable, the optional inside it whether a
    // limit was given at all. That is why the tests below look at *sizeLimit and the number itself
    // is **sizeLimit.
    const Result<std::optional<int64_t>> sizeLimit = maxsize::limit(line.parser, maxSize);
    if (!sizeLimit) return fail(sizeLimit.error());
    const QString presetName = line.parser.value(preset);
    if (presetName != "highest" && presetName != "m4a") return fail("--preset is highest or m4a");
    if (*sizeLimit && presetName == "m4a") return fail("--max-size makes a movie fit: not with --preset m4a");
    // Neither option has a default, so an absent one stays empty and can be told apart from a
    // typed 0.
    const Result<std::optional<double>> start = line.seconds(from), end = line.seconds(to);
    if (!start) return fail(start.error());
    if (!end) return fail(end.error());

    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(inputs.first());
    if (!opened) return fail(opened.error());
    const std::shared_ptr<UrlAsset>& asset = *opened;
    const auto session = AssetExportSession::exportSessionWithAsset(
        asset, presetName == "m4a" ? ExportPreset::AppleM4A : ExportPreset::HighestQuality);
    if (!session) return fail("the preset " + presetName + " cannot export " + inputs.first());
    session->setOutputURL(Url::fileURLWithPath(*path));
    session->setReplacesExistingFile(true); // only with -y, checked above
    session->setShouldOptimizeForNetworkUse(line.parser.isSet(network));
    // With neither end given no range is set on the session. With one given, the other falls back
    // to 0 or to the asset's duration.
    if (*start || *end) {
        const MediaTime first = MediaTime::fromSeconds(start->value_or(0), 1000);
        const MediaTime last = *end ? MediaTime::fromSeconds(**end, 1000) : asset->duration();
        // Equal times are refused too, since they would leave an empty range.
        if (!(last > first)) return fail("--to must come after --from");
        // Catches a range that is in order but lies wholly outside: --from 12 --to 15 on a 10
        // second movie passes the test above and stops here. A start exactly at the end is refused
        // as well.
        if (!(first < asset->duration()))
            return fail(QString("--from lies past the end of %1 (%2 s)")
                            .arg(inputs.first())
                            .arg(asset->duration().seconds()));
        // The range is a start and a length, not two ends: --from 2 --to 5 becomes 2 and 3.
        session->setTimeRange({first, last - first});
    }
    if (line.parser.isSet(upright))
        session->setVideoComposition(VideoComposition::videoCompositionWithPropertiesOfAsset(*asset));

    // runJob() receives a function that starts the export and hands over the session's job. The
    // session is a local of this function, so it outlives the run.
    const int code = runJob([&session]() -> Result<MediaJob*> {
        session->exportAsynchronously({});
        return session->job();
    });
    // Works on the finished file at the same path, so it has to wait for a successful export. If
    // fitting fails, its code is returned and no JSON is printed.
    if (code == kExitOk && *sizeLimit)
        if (const int fitted = maxsize::fitInPlace(*path, **sizeLimit); fitted != kExitOk) return fitted;
    // The file is opened again for its length, so the figure describes what was written after any
    // trimming and fitting, not what was asked for.
    if (code == kExitOk && line.parser.isSet(json))
        printJson({{"output", *path},
                   {"seconds", UrlAsset::assetWithURL(Url::fileURLWithPath(*path))->duration().seconds()}});
    return code;
}
