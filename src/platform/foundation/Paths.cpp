#include "Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ensured(QString dir) {
    QDir().mkpath(dir);
    return dir.endsWith('/') ? dir : dir + '/';
}

QString userFolder(QStandardPaths::StandardLocation location, const char* fallbackName) {
    QString dir = QStandardPaths::writableLocation(location);
    if (dir.isEmpty() || dir == QDir::homePath()) dir = QDir::homePath() + '/' + fallbackName;
    return ensured(dir);
}
} // namespace

namespace Paths {
QString temporaryDirectory() {
    return ensured(QDir::tempPath() + "/wishreel");
}

QString documentsDirectory() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return ensured(data + "/wishreel/Documents");
}

QString homeDirectory() {
    return ensured(QDir::homePath());
}
QString picturesDirectory() {
    return userFolder(QStandardPaths::PicturesLocation, "Pictures");
}
QString videosDirectory() {
    return userFolder(QStandardPaths::MoviesLocation, "Videos");
}
QString musicDirectory() {
    return userFolder(QStandardPaths::MusicLocation, "Music");
}
} // namespace Paths
