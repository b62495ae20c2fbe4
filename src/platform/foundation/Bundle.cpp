/*
 * Locates the resource folder once, turns names into files inside it and decodes pictures through
 * a shared cache. imageNamed asks the cache first, then urlForResource, which builds on
 * resourcesDirectory. The mutex guards the cache alone, so files are read without holding it.
 */
#include "Bundle.h"

#include "platform/foundation/Log.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <mutex>

namespace Bundle {

namespace {
// Only a folder with the bundle's fonts counts, so an unrelated "resources"
// folder near the binary is never taken for it.
bool holdsBundle(const QString& folder) {
    return QFileInfo(folder + "/fonts").isDir();
}
} // namespace

QString findResourcesDirectory(const QString& binaryDirectory, const QString& buildTimeDirectory) {
    if (!binaryDirectory.isEmpty()) {
        const QDir binary(binaryDirectory);
        for (const char* relative : relativeLocations) {
            const QString candidate = binary.absoluteFilePath(QString::fromLatin1(relative));
            if (holdsBundle(candidate)) return QDir::cleanPath(candidate);
        }
    }
    return buildTimeDirectory;
}

QString resourcesDirectory() {
    static const QString dir = [] {
        QString env = qEnvironmentVariable("WISHREEL_RESOURCES");
        // An override is taken as given, without looking for fonts in it.
        if (!env.isEmpty()) return env;
        // Without an application object the path is empty, and the search falls straight through
        // to the build-time folder.
        const QString binaryDirectory =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        const QString found =
            findResourcesDirectory(binaryDirectory, QStringLiteral(WISHREEL_BUILD_RESOURCES_DIR));
        if (!holdsBundle(found))
            Log::line("The resource bundle is missing: none near " + binaryDirectory + " nor at " + found +
                      "; WISHREEL_RESOURCES can name its folder");
        return found;
    }();
    return dir;
}

Url urlForResource(const QString& name, const QString& extension) {
    // A slash could lead into another folder and a leading dot to a hidden file, so such names get
    // an empty Url.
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
    // The lookup also marks the entry as recently used. The copy shares its pixels and outlives an
    // eviction.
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
        // The cache owns the new QImage. Its cost is in kilobytes, at least 1 so that tiny
        // pictures count too: 4,000,000 bytes cost 3906.
        imageCache.insert(name, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    return image;
}

} // namespace Bundle
