#pragma once
// Whether a picture file holds all the data its own structure announces.
// Some decoders fill what is missing at the end of a cut file with grey or
// black and report success; this catches those files before decoding.
#include <QByteArray>
#include <QString>

namespace PhotoCompleteness {
// `format` is the decoder's name for the file's format ("jpeg", "gif", "bmp", …).
// Formats whose decoders refuse cut files themselves always count as complete.
bool isComplete(const QString& path, const QByteArray& format);
} // namespace PhotoCompleteness
