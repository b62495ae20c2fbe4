#include "Bundle.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <mutex>

namespace Bundle {

QString resourcesDirectory() {
    static const QString dir = [] {
        QString env = qEnvironmentVariable("WISHREEL_RESOURCES");
        if (!env.isEmpty()) return env;
        QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        for (const QString& candidate : {exeDir + "/resources", exeDir + "/../resources"}) {
            if (!exeDir.isEmpty() && QFileInfo(candidate).isDir()) return QDir(candidate).absolutePath();
        }
        return QStringLiteral(WISHREEL_BUILD_RESOURCES_DIR);
    }();
    return dir;
}

Url urlForResource(const QString& name, const QString& extension) {
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return {};
    QString file = resourcesDirectory() + '/' + name;
    if (!extension.isEmpty()) file += '.' + extension;
    return QFileInfo(file).isFile() ? Url::fileURLWithPath(file) : Url();
}

namespace {
// Pictures read once stay at hand up to a bound; the least recently used go first.
std::mutex imageCacheMutex;
QCache<QString, QImage> imageCache(imageCacheKilobytes);
} // namespace

std::optional<QImage> keptImageNamed(const QString& name) {
    std::lock_guard lock(imageCacheMutex);
    if (const QImage* cached = imageCache.object(name)) return *cached;
    return std::nullopt;
}

QImage imageNamed(const QString& name) {
    if (std::optional<QImage> kept = keptImageNamed(name)) return *kept;
    QImage image;
    for (const char* ext : {"png", "jpg", "gif"}) {
        Url url = urlForResource(name, ext);
        if (url.isEmpty()) continue;
        QImageReader reader(url.path());
        image = reader.read();
        if (!image.isNull()) break;
    }
    if (!image.isNull()) {
        std::lock_guard lock(imageCacheMutex);
        imageCache.insert(name, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    return image;
}

} // namespace Bundle
