#include "platform/foundation/ImageFile.h"

#include <QBuffer>
#include <QSaveFile>

namespace ImageFile {
QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality))
        return {};
    return bytes;
}

Done writeAll(QFileDevice& file, const QByteArray& bytes) {
    // A short write is followed by another, which then tells why (no space left…).
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return failure(QString("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
        written += count;
    }
    return {};
}

Done writeAtomically(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails only when the buffer is flushed
    // on commit goes unnoticed, and the short file would be renamed into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(QString("Cannot create %1: %2").arg(path, file.errorString()));
    // The temporary file goes with `file` unless the commit renames it into place.
    if (Done written = writeAll(file, bytes); !written) return written;
    if (!file.commit()) return failure(QString("Cannot write %1: %2").arg(path, file.errorString()));
    return {};
}

Done save(const QImage& image, const QString& path, const char* format, int quality) {
    const QByteArray bytes = encoded(image, format, quality);
    if (bytes.isEmpty()) return failure(QString("The picture cannot be encoded as %1.").arg(format));
    return writeAtomically(bytes, path);
}
} // namespace ImageFile
