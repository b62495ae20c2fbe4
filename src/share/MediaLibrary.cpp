#include "MediaLibrary.h"

#include "platform/foundation/ImageFile.h"
#include "platform/foundation/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <memory>
#include <vector>

namespace {
// Creates and opens a new file in `folder`, named after the moment: "Wishreel
// 2026-12-15 14-05-09.mp4", then "… (2).mp4" and so on while taken. Creating it
// exclusively is what reserves the name, even against a save running at the same time.
Done createFreshFile(QFile& file, const QString& folder, const QString& extension) {
    if (!QDir().mkpath(folder)) return failure(QString("The folder \"%1\" cannot be created.").arg(folder));
    const QString stem =
        QDir(folder).filePath("Wishreel " + QDateTime::currentDateTime().toString("yyyy-MM-dd hh-mm-ss"));
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    for (int n = 1; n < 10000; ++n) {
        file.setFileName(n == 1 ? stem + suffix : QString("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        // Unbuffered, so that every failed write shows where it happens (see ImageFile::writeAll).
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return {};
        // Taken (a link that leads nowhere counts too): try the next name.
        if (!QFile::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
            return failure(
                QString("The file \"%1\" cannot be created: %2").arg(file.fileName(), file.errorString()));
    }
    return failure(QString("No free file name is left in \"%1\".").arg(folder));
}

// Copies `source` into `target` chunk by chunk, reporting progress to `context` and stopping when it is
// cancelled.
Done copyContents(QFile& source, QFile& target, MediaJob::Context& context) {
    constexpr qint64 chunkSize = 1 << 20;
    const qint64 total = source.size();
    qint64 copied = 0;
    while (!context.isCancelled()) {
        if (source.atEnd()) {
            target.close();
            if (target.error() != QFileDevice::NoError)
                return failure("The copy could not be written: " + target.errorString());
            return {};
        }
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty()) return failure("The file could not be read: " + source.errorString());
        if (Done written = ImageFile::writeAll(target, chunk); !written)
            return failure("The copy could not be written: " + written.error());
        copied += chunk.size();
        if (total > 0) context.setProgress(double(copied) / double(total));
    }
    return failure("Cancelled");
}

Done copyFile(const Url& file, const QString& folder, MediaJob::Context& context) {
    if (file.isEmpty() || !file.fileExists())
        return failure(QString("The file \"%1\" does not exist.").arg(file.path()));
    QFile source(file.path());
    if (!source.open(QIODevice::ReadOnly))
        return failure(QString("The file \"%1\" cannot be read: %2").arg(file.path(), source.errorString()));
    QFile target;
    if (Done created = createFreshFile(target, folder, file.pathExtension()); !created) return created;
    Done copied = copyContents(source, target, context);
    if (!copied) target.remove();
    return copied;
}

// Movie saves that have not finished yet: the library sees each one to its end.
std::vector<std::unique_ptr<MediaJob>>& runningSaves() {
    static std::vector<std::unique_ptr<MediaJob>> saves;
    return saves;
}
} // namespace

namespace MediaLibrary {
void saveMovie(const Url& movie, std::function<void(const MediaJob& job)> finished) {
    std::unique_ptr<MediaJob> job = copyIntoFolder(movie, Paths::videosDirectory());
    MediaJob* save = job.get();
    save->onFinished = [save, finished = std::move(finished)](const MediaJob& done) {
        if (finished) finished(done);
        // Released once this delivery has returned.
        QTimer::singleShot(0, [save] {
            std::erase_if(runningSaves(), [save](const auto& running) { return running.get() == save; });
        });
    };
    runningSaves().push_back(std::move(job));
    save->start();
}

Done saveImage(const QImage& image) {
    const QByteArray png = ImageFile::encoded(image, "PNG");
    if (png.isEmpty()) return failure("There is no image to save.");
    QFile file;
    if (Done created = createFreshFile(file, Paths::picturesDirectory(), "png"); !created) return created;
    Done written = ImageFile::writeAll(file, png);
    file.close();
    if (written && file.error() == QFileDevice::NoError) return {};
    file.remove();
    return failure("The image could not be written: " + (written ? file.errorString() : written.error()));
}

std::unique_ptr<MediaJob> copyIntoFolder(const Url& file, const QString& folder) {
    return std::make_unique<MediaJob>(
        "Copying " + file.lastPathComponent(),
        [file, folder](MediaJob::Context& context) { return copyFile(file, folder, context); });
}
} // namespace MediaLibrary
