// frame IN --at S -o OUT.png: the picture a movie shows at a time, as a picture file.
#include "CommandLine.h"
#include "Commands.h"
#include "MediaInput.h"
#include "RunJob.h"
#include "platform/foundation/ImageFile.h"
#include "platform/media/AssetImageGenerator.h"

#include <QFileInfo>
#include <QImageWriter>

namespace {

// The picture format a file name asks for ("png" without an extension); empty when none can be written.
QByteArray pictureFormat(const QString& path) {
    // Lowercased to match the names Qt lists, so OUT.PNG is accepted like OUT.png. Only the part
    // after the last dot counts.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty()) return "png";
    // An empty result is the refusal, and the caller has to test for it before using the format.
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

} // namespace

// Checks time, output path and picture format before opening the movie, then reads and saves the
// picture inside a MediaJob, so that it runs through runJob() like the longer commands.
int cli::frame(const QStringList& arguments) {
    CommandLine line(
        "frame", "IN --at S -o OUT.png [--upright] [--json]",
        "Writes the picture a movie shows at a time; the file name's extension chooses the format.");
    const QCommandLineOption at("at", "The time in seconds (default 0).", "S", "0");
    const QCommandLineOption output = line.outputOption("OUT.png", "The picture file to write.");
    const QCommandLineOption upright("upright", "Turns the picture upright, as the movie is shown.");
    const QCommandLineOption json("json", "Describes the picture written as JSON on standard output.");
    line.parser.addOptions({at, output, upright, json});
    line.parser.addPositionalArgument("IN", "The movie.");
    if (const auto exit = line.parse(arguments)) return *exit;
    const QStringList inputs = line.parser.positionalArguments();
    if (inputs.size() != 1 || !line.parser.isSet(output)) return fail("frame needs one IN and -o OUT.png");
    const Result<std::optional<double>> seconds = line.seconds(at);
    if (!seconds) return fail(seconds.error());
    // --at has a default of "0", so a value is present here even when the option was left out.
    const double atSeconds = seconds->value_or(0);
    const Result<QString> path = line.outputFile(line.parser.value(output), inputs);
    if (!path) return fail(path.error());
    const QByteArray format = pictureFormat(*path);
    if (format.isEmpty()) return fail("cannot write pictures of the kind " + *path + " names");

    const Result<std::shared_ptr<UrlAsset>> opened = openMedia(inputs.first());
    if (!opened) return fail(opened.error());
    const std::shared_ptr<UrlAsset>& asset = *opened;
    if (asset->tracksWithMediaType(MediaType::Video).empty())
        return fail(inputs.first() + " has no pictures");
    const MediaTime time = MediaTime::fromSeconds(atSeconds, 600);
    // The end itself is refused too: on a 10 second movie --at 10 fails and --at 9.9 passes.
    if (time >= asset->duration())
        return fail(QString("--at %1 lies past the end of the movie (%2 s)")
                        .arg(atSeconds)
                        .arg(asset->duration().seconds()));

    AssetImageGenerator generator(asset);
    generator.appliesPreferredTrackTransform = line.parser.isSet(upright);
    // No slack on either side: the generator is asked for the picture at this very time, not for
    // one near it.
    generator.requestedTimeToleranceBefore = generator.requestedTimeToleranceAfter = MediaTime::zero();
    // The job's body fills these two by reference and the JSON below reads them. They are declared
    // before the job so that they outlive it.
    QSize size;
    MediaTime shown;
    MediaJob job("Reading the frame", [&](MediaJob::Context& context) -> Done {
        const Result<QImage> image = generator.copyImageAtTime(time, &shown);
        if (!image) return failure(image.error());
        size = image->size();
        // Last chance to stop: a cancel that arrives while the picture is being read ends the job
        // before anything is saved.
        if (context.isCancelled()) return failure("Cancelled");
        // Written beside its destination and renamed into place: never a partial picture.
        return ImageFile::save(*image, *path, format.constData());
    });
    const int code = runJob([&job]() -> Result<MediaJob*> {
        job.start();
        return &job;
    });
    // Only a successful job has filled both `shown` and `size`. The time printed is the one the
    // generator reported, which need not equal --at.
    if (code == kExitOk && line.parser.isSet(json))
        printJson({{"output", *path},
                   {"time", shown.seconds()},
                   {"width", size.width()},
                   {"height", size.height()}});
    return code;
}
