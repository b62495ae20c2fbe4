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

QImage imageNamed(const QString& name) {
    // Pictures read once stay at hand up to a bound; the least recently used go first.
    static std::mutex mutex;
    static QCache<QString, QImage> cache(imageCacheKilobytes);
    {
        std::lock_guard lock(mutex);
        if (const QImage* cached = cache.object(name)) return *cached;
    }
    QImage image;
    for (const char* ext : {"png", "jpg", "gif"}) {
        Url url = urlForResource(name, ext);
        if (url.isEmpty()) continue;
        QImageReader reader(url.path());
        image = reader.read();
        if (!image.isNull()) break;
    }
    if (!image.isNull()) {
        std::lock_guard lock(mutex);
        cache.insert(name, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    return image;
}

} // namespace Bundle
