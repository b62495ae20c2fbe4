#pragma once
// The unusable, odd and hostile files of the fault tables, made at run time in
// a test's own folder: with Qt, by hand (headers, EXIF) or with the ffmpeg program.
#include <QByteArray>
#include <QImage>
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
// The picture at `seconds` of a movie, read with the ffmpeg program; null when there is none.
QImage frameOf(const QString& movie, double seconds);

// Movies as people pick them: a test pattern with a tone.
QString h264Movie(const QString& path, double seconds);
// A movie cut at its middle: its index written last (so it is lost) or first.
QString truncatedMovie(const QString& folder, bool indexFirst);
QString soundOnlyMovie(const QString& folder);
// A movie whose pictures begin 7 ms after its sound, as some phones write them.
QString lateStartingMovie(const QString& folder);

// Photos as people pick them, each usable or refused with a reason.
struct PhotoCase {
    const char* what;
    std::function<QString(const QString& folder)> make; // writes the photo into the folder
    const char* refusal;                                // the reason names this; null: usable
    bool turned = false;                                // EXIF asks to turn it a quarter
    bool redAndBlue = false; // left half red, right half blue (inkjpeg::showsRedAndBlueHalves)
};
const std::vector<PhotoCase>& photoCases();

} // namespace badfiles
