#include "platform/ui/PhotoLoader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {
QString writePicture(const QTemporaryDir& dir, const QString& name, const char* format) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(qRgb(200, 40, 90));
    QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, format)) << name.toStdString();
    return path;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray body = type + data;
    quint32 len = qToBigEndian(quint32(data.size()));
    quint32 crc =
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size())));
    return QByteArray(reinterpret_cast<const char*>(&len), 4) + body +
           QByteArray(reinterpret_cast<const char*>(&crc), 4);
}

// A PNG whose header announces width × height with no real picture behind it.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    quint32 be[2] = {qToBigEndian(width), qToBigEndian(height)};
    QByteArray ihdr =
        QByteArray(reinterpret_cast<const char*>(be), 8) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", QByteArray()) +
           pngChunk("IEND", QByteArray());
}

// The smallest GIF: one pixel.
const QByteArray onePixelGif =
    QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                        "010001000002024401003b");
} // namespace

TEST(PhotoLoader, ReadsTheCommonFormats) {
    QTemporaryDir dir;
    for (auto [name, format] : {std::pair{"a.jpg", "JPEG"},
                                {"b.png", "PNG"},
                                {"c.bmp", "BMP"},
                                {"e.tiff", "TIFF"},
                                {"f.webp", "WEBP"}}) {
        QString path = writePicture(dir, name, format);
        PhotoLoader::Result r = PhotoLoader::load(path);
        ASSERT_TRUE(r.image.has_value()) << name << ": " << r.error.toStdString();
        EXPECT_EQ(r.image->bitmap.size(), QSize(40, 30)) << name;
        EXPECT_EQ(r.image->pixelSize, QSize(40, 30)) << name;
    }
}

TEST(PhotoLoader, ReadsTheFirstFrameOfAGif) {
    QTemporaryDir dir;
    PhotoLoader::Result r = PhotoLoader::load(writeBytes(dir, "g.gif", onePixelGif));
    ASSERT_TRUE(r.image.has_value()) << r.error.toStdString();
    EXPECT_EQ(r.image->bitmap.size(), QSize(1, 1));
}

TEST(PhotoLoader, RefusesPicturesThatEndEarly) {
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
    QTemporaryDir dir;
    for (const char* format : {"jpg", "png", "bmp", "gif"}) {
        QByteArray whole = onePixelGif;
        if (QByteArray(format) != "gif") {
            QBuffer buffer(&whole);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(picture.save(&buffer, format));
        }
        ASSERT_TRUE(PhotoLoader::load(writeBytes(dir, QString("whole.") + format, whole)).image) << format;
        // Inside the header, in the picture data at several places, and just before the end.
        for (qsizetype length :
             {qsizetype(20), whole.size() * 2 / 5, whole.size() * 3 / 4, whole.size() - 5}) {
            const QString name = QString("cut%1.%2").arg(length).arg(format);
            PhotoLoader::Result r = PhotoLoader::load(writeBytes(dir, name, whole.left(length)));
            EXPECT_FALSE(r.image.has_value()) << name.toStdString();
            EXPECT_EQ(r.error, "The picture is incomplete or damaged.") << name.toStdString();
        }
    }
}

TEST(PhotoLoader, RefusesBadInputWithAReason) {
    QTemporaryDir dir;
    struct Case {
        QString path;
        const char* expectedWord;
    } cases[] = {
        {dir.filePath("missing.jpg"), "exist"},
        {writeBytes(dir, "notes.jpg", "this is not a picture at all"), "not a picture"},
        {writeBytes(dir, "huge.png", pngHeaderOnly(12000, 9000)), "too large"},
        {writeBytes(dir, "empty.png", pngHeaderOnly(64, 64)), "incomplete"},
        {writeBytes(dir, "broken.heic", "ftypheic garbage"), "HEIC"},
    };
    for (const auto& c : cases) {
        PhotoLoader::Result r = PhotoLoader::load(c.path);
        EXPECT_FALSE(r.image.has_value()) << c.path.toStdString();
        EXPECT_TRUE(r.error.contains(c.expectedWord)) << r.error.toStdString();
    }
}
