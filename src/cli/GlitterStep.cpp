/*
 * Loads a numbered glitter picture and lays it over a finished movie. layGlitter() wraps the movie
 * as an overlay item, lets the processor compose a new file, and moves that file to the output
 * only when the job has succeeded. Its own failures return kExitFailed instead of fail()'s default
 * code.
 */
#include "GlitterStep.h"

#include "Commands.h"
#include "RunJob.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/OverlayCompositor.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace cli {

namespace {

// Moves a finished file to `to` in one step, copying it beside `to` first when they lie on
// different file systems; nothing is left at `to` unless the whole file is there.
Done placeFile(const QString& from, const QString& to) {
    // Within one file system, rename replaces an existing file at `to` in a single step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return {};
    if (errno != EXDEV) return failure("Cannot write " + to);
    const QFileInfo destination(to);
    // Placed in the destination's own folder so that the second rename stays on one file system;
    // the unique part of the name keeps runs from colliding.
    const QString part =
        destination.absolutePath() + "/." + destination.fileName() + "." + Uuid::string() + ".part";
    const bool placed = QFile::copy(from, part) && std::rename(QFile::encodeName(part).constData(),
                                                               QFile::encodeName(to).constData()) == 0;
    // Clears up after a failed copy or rename. After success the name is already gone and this
    // does nothing.
    QFile::remove(part);
    QFile::remove(from);
    return placed ? Done() : failure("Cannot write " + to);
}

} // namespace

Result<QImage> glitterNumbered(const QString& value) {
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < 1 || number > glitterCount)
        return failure(QString("a glitter is a number 1-%1, not \"%2\"").arg(glitterCount).arg(value));
    const QString name = "glitter" + QString::number(number);
    const QImage picture = Bundle::imageNamed(name);
    if (picture.isNull()) return failure("the glitter picture " + name + " is missing from the resources");
    return picture;
}

int layGlitter(const Url& movie, const QImage& glitter, const QString& output) {
    const std::shared_ptr<OverlayMediaItem> item = OverlayMediaItem::fromUrl(movie);
    if (!item) return fail(movie.path() + " holds no pictures", kExitFailed);
    // Anchored at the top left corner, with the size worked out from both the movie's and the
    // picture's dimensions.
    item->addElements(
        {{glitter, QRectF(QPointF(0, 0), glitterSize(QSizeF(item->naturalSize()), QSizeF(glitter.size())))}});
    OverlayProcessor processor;
    // Filled by the processor's callback while the job runs, so it is read only after runJob() has
    // returned kExitOk.
    Url composed;
    const int code = runJob([&]() -> Result<MediaJob*> {
        const Done started =
            processor.process(item, [&composed](const Url& url, const MediaJob&) { composed = url; });
        if (!started) return failure(started.error());
        return processor.job();
    });
    if (code != kExitOk) return code;
    const Done placed = placeFile(composed.path(), output);
    return placed ? kExitOk : fail(placed.error(), kExitFailed);
}

} // namespace cli
