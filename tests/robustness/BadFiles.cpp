/*
 * Makes the input files for the fault tables: some assembled byte by byte, some saved through Qt,
 * some encoded by the ffmpeg program. The makers hand back the path they wrote, so they nest: a
 * whole movie or photo is made first and its path goes to `truncated`, which writes the cut copy.
 * A failed step is recorded with EXPECT, which does not stop the function, so a caller may still
 * get a path after a failure; `ffmpeg` gives an empty string instead. `photoCases` holds functions
 * rather than files, and nothing is written until a test calls `make` with an existing folder.
 */
#include "BadFiles.h"

#include "InkJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace badfiles {

// An existing file at `path` is replaced. The && keeps the write from being tried on a file that
// did not open, and an empty array passes because 0 bytes written equals its size. The QFile
// closes on return, so the bytes are out of its buffer before a caller reads the file.
QString write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

QString truncated(const QString& path, const QString& source, double fraction) {
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
    const QByteArray bytes = file.readAll();
    // The product is rounded down: 1001 bytes at 0.5 keep the first 500.
    return write(path, bytes.left(qsizetype(double(bytes.size()) * fraction)));
}

namespace {
// PNG stores its integers with the highest byte first, whatever the machine's order: 13 becomes 00
// 00 00 0d.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The CRC-32 that PNG chunks carry.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // char may be signed; without the cast a byte such as 0x89 would be sign-extended and flip
        // the upper 24 bits of the sum too.
        crc ^= quint8(byte);
        // Bits go in lowest first, which is why the polynomial is in its reflected form and the
        // shift is to the right. `0u - (crc & 1u)` is all ones when the low bit is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

QString pngHeaderOnly(const QString& path, quint32 width, quint32 height) {
    // IHDR: width, height, 8 bits per sample, RGBA, deflate, adaptive filter, no interlace.
    const QByteArray header =
        "IHDR" + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // An empty IDAT where the pixels would start (a reader learns the size before it), then the end.
    const QByteArray pixels = "IDAT", end = "IEND";
    // A chunk is length, type, data, CRC. The length counts the data alone (4 + 4 + 5 = 13 for
    // IHDR, 0 for the other two), while the CRC covers type and data, so the type is kept in the
    // same array as the data.
    return write(path, QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + header +
                           bigEndian(crc32(header)) + bigEndian(0) + pixels + bigEndian(crc32(pixels)) +
                           bigEndian(0) + end + bigEndian(crc32(end)));
}

// Saves a plain JPEG in memory and splices an EXIF segment into it. The stored picture stays width
// x height; a reader that obeys the orientation shows 64 x 48 as 48 x 64.
QString exifRotatedJpeg(const QString& path, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPEG"));
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const QByteArray tiff("II*\x00\x08\x00\x00\x00"
                          "\x01\x00"
                          "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                          "\x00\x00\x00\x00",
                          26);
    // The lengths 6 and 26 are given because both literals contain zero bytes, at which a
    // QByteArray made from a bare literal would end.
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The segment length, high byte first, counts its own two bytes but not the marker: 6 + 26 + 2
    // = 34, written as 00 22.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xff);
    // The first two bytes of a JPEG are its start-of-image marker, so the EXIF segment goes right
    // behind them, ahead of what Qt wrote.
    return write(path, jpeg.left(2) + segment + body + jpeg.mid(2));
}

QString ffmpeg(const QString& path, const QStringList& arguments) {
    QProcess process;
    // The output path comes last because ffmpeg applies the options before a file name to that
    // file. -y lets it replace a file without asking, and -nostdin keeps it from waiting for
    // input.
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments + QStringList{path});
    // False when the two minutes run out and also when the program could not be started, so
    // `ended` is tested before the exit code.
    const bool ended = process.waitForFinished(120000);
    EXPECT_TRUE(ended && process.exitCode() == 0)
        << arguments.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    return ended && process.exitCode() == 0 ? path : QString();
}

bool hasEncoder(const QString& name) {
    QProcess process;
    process.start("ffmpeg", {"-hide_banner", "-encoders"});
    process.waitForFinished(30000);
    // The spaces make the name match as a whole word, so "libx264" is not found in "libx264rgb".
    // When ffmpeg cannot be run the output is empty and the answer is false.
    return QString::fromUtf8(process.readAllStandardOutput()).contains(" " + name + " ");
}

QImage frameOf(const QString& movie, double seconds) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("frame.png");
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-ss", QString::number(seconds), "-i", movie,
                             "-frames:v", "1", picture});
    process.waitForFinished(60000);
    // The picture is read into memory here, before `dir` goes out of scope and deletes the file.
    return QImage(picture);
}

namespace {
// Both generated sources run without end, so whoever uses them must bound the output with -t.
const QStringList testPattern = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30"};
const QStringList tone = {"-f", "lavfi", "-i", "sine=frequency=440"};
} // namespace

QString h264Movie(const QString& path, double seconds) {
    // testsrc delivers RGB, from which libx264 would pick 4:4:4 colour; yuv420p asks for the
    // common 4:2:0 instead.
    return ffmpeg(path, testPattern + tone +
                            QStringList{"-t", QString::number(seconds), "-c:v", "libx264", "-pix_fmt",
                                        "yuv420p", "-c:a", "aac"});
}

QString truncatedMovie(const QString& folder, bool indexFirst) {
    const QString whole = h264Movie(folder + "/whole.mp4", 3);
    // ffmpeg writes an MP4's index after the media data unless told otherwise, so half of the file
    // has lost it.
    if (!indexFirst) return truncated(folder + "/cut.mp4", whole, 0.5);
    // The streams are copied, not encoded again; +faststart moves the index to the front, where
    // the cut leaves it whole and takes media data instead.
    const QString fastStart =
        ffmpeg(folder + "/fast.mp4", {"-i", whole, "-c", "copy", "-movflags", "+faststart"});
    return truncated(folder + "/cut.mp4", fastStart, 0.6);
}

QString soundOnlyMovie(const QString& folder) {
    return ffmpeg(folder + "/sound.mp4", tone + QStringList{"-t", "2"});
}

QString lateStartingMovie(const QString& folder) {
    const QString pictures =
        ffmpeg(folder + "/pictures.mp4",
               testPattern + QStringList{"-t", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const QString sound = ffmpeg(folder + "/sound.m4a", tone + QStringList{"-t", "2"});
    // -itsoffset shifts the input that follows it, so it must stand before the pictures and not
    // before the sound. Copying the streams carries the shifted times over without encoding again.
    return ffmpeg(folder + "/late.mp4", {"-itsoffset", "0.007", "-i", pictures, "-i", sound, "-map", "0:v",
                                         "-map", "1:a", "-c", "copy"});
}

namespace {
QString inks(const QString& path, inkjpeg::Style style) {
    EXPECT_TRUE(inkjpeg::write(path, inkjpeg::redAndBlueHalves(64, 48), style)) << path.toStdString();
    return path;
}

QString picture(const QString& path, QImage::Format format, QSize size) {
    QImage image(size, format);
    image.fill(QColor(200, 120, 40));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}
} // namespace

const std::vector<PhotoCase>& photoCases() {
    static const std::vector<PhotoCase> cases = {
        {"truncated JPEG",
         [](const QString& d) {
             // `whole.jpg` stays in the folder beside the cut file, so a test that compares folder
             // listings must take the first one after `make`.
             return truncated(d + "/cut.jpg", picture(d + "/whole.jpg", QImage::Format_RGB32, {640, 480}),
                              0.5);
         },
         "incomplete or damaged"},
        {"zero bytes", [](const QString& d) { return write(d + "/empty.jpg", {}); }, "not a picture"},
        {"text named .jpg", [](const QString& d) { return write(d + "/notes.jpg", "not a photo\n"); },
         "not a picture"},
        {"300 megapixel PNG", [](const QString& d) { return pngHeaderOnly(d + "/huge.png", 20000, 15000); },
         "too large"},
        {"1 x 1 pixel",
         [](const QString& d) {
             return picture(d + "/dot.png", QImage::Format_RGB32, {1, 1});
         },
         nullptr},
        {"grey",
         [](const QString& d) {
             return picture(d + "/grey.png", QImage::Format_Grayscale8, {64, 48});
         },
         nullptr},
        {"16 bits a sample",
         [](const QString& d) {
             return picture(d + "/deep.png", QImage::Format_RGBA64, {64, 48});
         },
         nullptr},
        {"animated GIF",
         [](const QString& d) {
             return ffmpeg(d + "/moving.gif", testPattern + QStringList{"-t", "1"});
         },
         nullptr},
        {"EXIF-rotated JPEG", [](const QString& d) { return exifRotatedJpeg(d + "/turned.jpg", 64, 48); },
         nullptr, true},
        {"CMYK JPEG as Photoshop writes it (Adobe marker, inks inverted)",
         [](const QString& d) { return inks(d + "/cmyk.jpg", inkjpeg::Style::AdobeCmyk); }, nullptr, false,
         true},
        {"YCCK JPEG", [](const QString& d) { return inks(d + "/ycck.jpg", inkjpeg::Style::AdobeYcck); },
         nullptr, false, true},
        {"CMYK JPEG without Adobe's marker",
         [](const QString& d) { return inks(d + "/plain-cmyk.jpg", inkjpeg::Style::PlainCmyk); }, nullptr,
         false, true},
    };
    return cases;
}

} // namespace badfiles
