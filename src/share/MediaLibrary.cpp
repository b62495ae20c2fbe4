#include "MediaLibrary.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// "Wishreel 2026-12-15 14-05-09.mp4", then "… (2).mp4" and so on while taken.
QString freshPath(const QString& folder, const QString& extension) {
    const QString stem =
        QDir(folder).filePath("Wishreel " + QDateTime::currentDateTime().toString("yyyy-MM-dd hh-mm-ss"));
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    QString path = stem + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QString("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
    return path;
}

QString copyFile(const Url& file, const QString& folder) {
    if (file.isEmpty() || !file.fileExists())
        return QString("The file \"%1\" does not exist.").arg(file.path());
    if (!QDir().mkpath(folder)) return QString("The folder \"%1\" cannot be created.").arg(folder);
    QFile source(file.path());
    // QFile::copy writes a temporary file and renames it, so a failed copy leaves nothing.
    if (!source.copy(freshPath(folder, file.pathExtension())))
        return QString("The file could not be copied to \"%1\": %2").arg(folder, source.errorString());
    return {};
}
} // namespace

namespace MediaLibrary {
void saveMovie(const Url& movie, std::function<void(QString error)> completion) {
    dispatch::global(dispatch::Qos::UserInitiated, [movie, completion = std::move(completion)] {
        QString error = copyFile(movie, Paths::videosDirectory());
        dispatch::main([completion, error] { completion(error); });
    });
}

QString saveImage(const QImage& image) {
    if (image.isNull()) return "There is no image to save.";
    QSaveFile file(freshPath(Paths::picturesDirectory(), "png"));
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return "The image could not be encoded.";
    }
    return file.commit() ? QString() : file.errorString();
}

QString copyIntoFolder(const Url& file, const QString& folder) {
    return copyFile(file, folder);
}
} // namespace MediaLibrary
