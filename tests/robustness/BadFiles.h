#pragma once
// The unusable, odd and hostile files of the fault tables, made at run time in
// a test's own folder: with Qt, by hand (headers, EXIF) or with the ffmpeg program.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace badfiles {

// Writes the bytes to `path` and returns it.
QString write(const QString& path, const QByteArray& bytes);
// The first `fraction` of another file, written to `path`.
QString truncated(const QString& path, const QString& source, double fraction);
// A PNG whose header claims width × height pixels; no pixels follow.
QString pngHeaderOnly(const QString& path, quint32 width, quint32 height);
// A JPEG of the given size whose EXIF says to turn it a quarter clockwise (orientation 6).
QString exifRotatedJpeg(const QString& path, int width, int height);
// Runs `ffmpeg <arguments> path`; returns path, or an empty string (and fails the test).
QString ffmpeg(const QString& path, const QStringList& arguments);
// Whether the ffmpeg program has the encoder (e.g. "libx265").
bool hasEncoder(const QString& name);

// Photos as people pick them, each usable or refused with a reason.
struct PhotoCase {
    const char* what;
    std::function<QString(const QString& folder)> make; // writes the photo into the folder
    const char* refusal;                                // the reason names this; null: usable
    bool turned = false;                                // EXIF asks to turn it a quarter
};
const std::vector<PhotoCase>& photoCases();

} // namespace badfiles
