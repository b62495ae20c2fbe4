/*
 * Checks a size limit given on the command line and makes a finished movie keep to it. The limit
 * is turned into bytes once, and the fitting step then works on the movie already on disk. It
 * encodes into a hidden file beside the movie and renames that over it, so a half-written encoding
 * does not stand under the movie's own name.
 */
#include "MaxSize.h"

#include "Commands.h"
#include "RunJob.h"
#include "platform/media/MovieSizeFit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace cli::maxsize {

QCommandLineOption option() {
    return QCommandLineOption("max-size",
                              "Makes the movie fit MB megabytes (million bytes), encoding it again in two "
                              "passes when it is larger; scaled down only when the size leaves too few bits "
                              "for its picture.",
                              "MB");
}

Result<std::optional<int64_t>> limit(const QCommandLineParser& parser, const QCommandLineOption& option) {
    if (!parser.isSet(option)) return std::optional<int64_t>();
    bool number = false;
    const double megabytes = parser.value(option).toDouble(&number);
    if (!number || !(megabytes > 0) || megabytes > 1e6)
        return failure("--max-size needs a size in MB, such as 16");
    return std::optional<int64_t>(int64_t(megabytes * 1e6));
}

int fitInPlace(const QString& movie, int64_t maxBytes) {
    const QFileInfo written(movie);
    if (written.size() <= maxBytes) return kExitOk;
    // In the movie's own folder, so the rename stays on one filesystem: out/party.mp4 is fitted in
    // out/.party.fitting.mp4.
    const QString fitted = written.dir().filePath("." + written.completeBaseName() + ".fitting.mp4");
    std::unique_ptr<MediaJob> job;
    const int code = runJob([&]() -> Result<MediaJob*> {
        job = MovieSizeFit::makeJob(Url::fileURLWithPath(movie), maxBytes, Url::fileURLWithPath(fitted));
        job->start();
        return job.get();
    });
    if (code == kExitOk &&
        std::rename(QFile::encodeName(fitted).constData(), QFile::encodeName(movie).constData()) == 0)
        return kExitOk;
    // Reached when the job did not complete or the rename failed. runJob has already printed a
    // job's reason, so only the rename needs a message.
    QFile::remove(fitted);
    QFile::remove(movie);
    return code == kExitOk ? fail("Cannot write " + movie, kExitFailed) : code;
}

} // namespace cli::maxsize
