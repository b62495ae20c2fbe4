#pragma once
// Picture files written whole or not at all. Qt's image writers do not report
// a short write (a full disk, a file size limit), so a picture is encoded in
// memory first and its bytes are then written and checked.
#include "platform/foundation/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QImage>
#include <QString>

namespace ImageFile {
// The picture in `format` ("PNG", "JPEG"…) at `quality` (-1: the format's
// default); empty when it cannot be encoded.
QByteArray encoded(const QImage& image, const char* format, int quality = -1);
// Writes all the bytes to a file opened unbuffered (a buffered one reports a
// failed write only when it is flushed), or tells why it cannot.
Done writeAll(QFileDevice& file, const QByteArray& bytes);
// Writes the bytes under a temporary name beside `path` and renames them into
// place; a write that fails leaves no file and an existing one as it was.
Done writeAtomically(const QByteArray& bytes, const QString& path);
// Both of the above.
Done save(const QImage& image, const QString& path, const char* format, int quality = -1);
} // namespace ImageFile
