/*
 * Handles file paths as text; of these functions only fileExists() needs the disk, and the
 * appending ones return a new Url.
 */
#include "Url.h"

#include <QFileInfo>

Url Url::fileURLWithPath(const QString& path) {
    return Url(path);
}

QString Url::lastPathComponent() const {
    return QFileInfo(path_).fileName();
}

QString Url::pathExtension() const {
    // The part after the last dot: "a.tar.gz" gives "gz".
    return QFileInfo(path_).suffix();
}

Url Url::appendingPathComponent(const QString& component) const {
    if (path_.endsWith('/')) return Url(path_ + component);
    return Url(path_ + '/' + component);
}

Url Url::appendingPathExtension(const QString& extension) const {
    return Url(path_ + '.' + extension);
}

bool Url::fileExists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}
