/*
 * Checks how PhotoLoader turns picture files into held images, centred squares and thumbnails, and
 * how it refuses files it cannot read. The helpers make the input at run time, through Qt, through
 * libheif or byte by byte. A test writes it to a temporary folder, loads it by path and compares
 * sizes, orientation, pixels or the error text with what went in. The allocation limit of
 * QImageReader and the peak of DecodeBudget outlive a single test, so the tests that use them
 * restore or reset them.
 */
#include "platform/ui/PhotoLoader.h"
#include "InkJpeg.h"
#include "platform/ui/DecodeBudget.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <memory>
#include <zlib.h>

namespace {
QString writePicture(const QTemporaryDir& dir, const QString& name, const char* format) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(qRgb(200, 40, 90));
    QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, format)) << name.toStdString();
    return path;
}

// Writes the bytes exactly as given, so cut and broken files are possible. The QFile is destroyed
// on return, which flushes and closes it before the caller loads the path.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Joins length, type, data and checksum. The length counts the data alone while the CRC covers
// type and data, hence the joined body. Both numbers are big-endian. Empty data gives length 0 and
// a CRC over the four type letters.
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
    // IHDR takes 13 bytes: width and height with 4 each, bit depth 8, colour type 2 (RGB) and
    // three zeros. The explicit length 5 keeps those zeros, which would otherwise end the string.
    QByteArray ihdr =
        QByteArray(reinterpret_cast<const char*>(be), 8) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", QByteArray()) +
           pngChunk("IEND", QByteArray());
}

// A JPEG with an EXIF block that gives its orientation (1–8) right after the start marker.
QByteArray withOrientation(const QByteArray& jpeg, char orientation) {
    // The segment length 0x22 is 34: the length itself (2), the Exif mark (6), the TIFF header
    // (8), the entry count (2), one entry (12) and the offset of the next directory (4). The entry
    // is tag 0x0112, a single 16-bit number whose high byte is the literal's last zero and whose
    // low byte is `orientation`. Of the six zeros after it, two fill the value field and four mean
    // that no directory follows. The literal is split after \x22 because the E of Exif would count
    // as a hex digit.
    const QByteArray exif = QByteArray("\xFF\xE1\x00\x22"
                                       "Exif\0\0"
                                       "MM\0\x2A\0\0\0\x08"
                                       "\0\x01"
                                       "\x01\x12\0\x03\0\0\0\x01\0",
                                       29) +
                            orientation + QByteArray(6, '\0');
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// A photo-like picture: smooth gradients under a few sharp shapes, so a wrong scale or
// offset shows as a large difference.
QImage scenery(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Red and green rise with x and y: at x = 1500 of 3000 red is 127. Blue alternates between
        // 128 and 228 in squares of 300 pixels, which puts hard edges outside the ellipse too.
        for (int x = 0; x < size.width(); ++x)
            row[x] =
                qRgb(255 * x / size.width(), 255 * y / size.height(), 128 + 100 * ((x / 300 + y / 300) % 2));
    }
    QPainter painter(&picture);
    painter.setBrush(QColor(250, 240, 30));
    // At 3000 × 2000 the ellipse spans x 750…2000 and y 500…1334. It sits off the centre, so a
    // mirrored picture differs too.
    painter.drawEllipse(
        QRect(QPoint(), size)
            .adjusted(size.width() / 4, size.height() / 4, -size.width() / 3, -size.height() / 3));
    return picture;
}

// Writes `picture` as HEIC through libheif's encoder.
bool saveHeic(const QImage& picture, const QString& path) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    // Without an HEVC encoder in libheif this returns false, and the caller's ASSERT_TRUE ends the
    // test before anything tries to load the file.
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code !=
        heif_error_Ok)
        return false;
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(rawEncoder, 90);
    heif_image* rawImage = nullptr;
    if (heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &rawImage)
            .code != heif_error_Ok)
        return false;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    heif_image_add_plane(rawImage, heif_channel_interleaved, picture.width(), picture.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(rawImage, heif_channel_interleaved, &stride);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Copied row by row because the strides can differ: QImage pads rows to 4 bytes, so 1001
    // pixels take 3004 bytes instead of 3003, while libheif reports a stride of its own.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + ptrdiff_t(y) * stride);
    return heif_context_encode_image(context.get(), rawImage, rawEncoder, nullptr, nullptr).code ==
               heif_error_Ok &&
           heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code ==
               heif_error_Ok;
}

// The mean difference per colour channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    // RGB32 on both sides lets the rows be read as QRgb whatever format a decoder gave. The size
    // of `a` steers the loops, so the caller must pass equal, non-empty sizes. The result runs
    // from 0 (equal) to 255.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            sum += std::abs(qRed(p[column]) - qRed(q[column])) +
                   std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
    }
    return sum / (3.0 * x.width() * x.height());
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
        const Result<Image> r = PhotoLoader::load(path);
        ASSERT_TRUE(r.ok()) << name << ": " << r.error().toStdString();
        EXPECT_EQ(r->bitmap.size(), QSize(40, 30)) << name;
        EXPECT_EQ(r->pixelSize, QSize(40, 30)) << name;
    }
}

TEST(PhotoLoader, ReadsTheFirstFrameOfAGif) {
    QTemporaryDir dir;
    const Result<Image> r = PhotoLoader::load(writeBytes(dir, "g.gif", onePixelGif));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->bitmap.size(), QSize(1, 1));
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
        // The whole file has to load first, otherwise a refusal of the shortened ones would say
        // nothing about the cut.
        ASSERT_TRUE(PhotoLoader::load(writeBytes(dir, QString("whole.") + format, whole)).ok()) << format;
        // Inside the header, in the picture data at several places, and just before the end.
        for (qsizetype length :
             {qsizetype(20), whole.size() * 2 / 5, whole.size() * 3 / 4, whole.size() - 5}) {
            // The length in the name keeps the cuts of one format apart. The 43-byte GIF, for
            // example, is cut to 20, 17, 32 and 38 bytes.
            const QString name = QString("cut%1.%2").arg(length).arg(format);
            const Result<Image> r = PhotoLoader::load(writeBytes(dir, name, whole.left(length)));
            EXPECT_FALSE(r.ok()) << name.toStdString();
            EXPECT_EQ(r.error(), "The picture is incomplete or damaged.") << name.toStdString();
        }
    }
}

TEST(PhotoLoader, DecodesALargeJpegNoLargerThanItsCentredSquareNeeds) {
    // 4800 × 3200 with the centred square (x 800…4000) in four colours and black beside it.
    QImage picture(4800, 3200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QRgb quarters[2][2] = {{qRgb(220, 30, 30), qRgb(30, 200, 40)},
                                 {qRgb(40, 60, 220), qRgb(240, 220, 20)}};
    QPainter painter(&picture);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            painter.fillRect(800 + column * 1600, row * 1600, 1600, 1600, QColor(quarters[row][column]));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG", 90));
    QTemporaryDir dir;
    // Orientation 6 asks for a quarter turn clockwise on display. The loader reports it without
    // turning anything, so pixelSize below is 4800 × 3200 and not 3200 × 4800.
    const Result<Image> r = PhotoLoader::load(writeBytes(dir, "camera.jpg", withOrientation(jpeg, 6)));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->pixelSize, QSize(4800, 3200));
    EXPECT_EQ(r->bitmap.size(), QSize(Image::maxHeldSide * 3 / 2, Image::maxHeldSide))
        << "decoded at the held square's scale";
    EXPECT_EQ(r->orientation, QImageIOHandler::TransformationRotate90) << "flag kept, not applied";

    const Image square = centredSquare(*r);
    ASSERT_EQ(square.bitmap.size(), QSize(Image::maxHeldSide, Image::maxHeldSide));
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
               std::abs(qBlue(a) - qBlue(b)) < 12;
    };
    // A quadrant is 2 * quarter wide. With a side of 1080 the samples lie at 270, 6 and 534 within
    // it: the middle and two points close to opposite corners. A crop shifted by clearly more than
    // six pixels brings a neighbour's colour or the black margin under the corner samples.
    const int quarter = Image::maxHeldSide / 4;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            for (QPoint at :
                 {QPoint(quarter, quarter), QPoint(6, 6), QPoint(2 * quarter - 6, 2 * quarter - 6)}) {
                const QPoint p = at + QPoint(column, row) * 2 * quarter;
                EXPECT_TRUE(near(square.bitmap.pixel(p), quarters[row][column]))
                    << p.x() << "," << p.y() << ": " << std::hex << square.bitmap.pixel(p);
            }
}

TEST(PhotoLoader, DecodesEveryFormatAtTheHeldScaleWithTheSamePicture) {
    // Each photo comes back with its short side at the held square's side (its own when
    // smaller), the picture it holds being the photo's, scaled.
    struct Case {
        const char* format;
        QSize size;
        char orientation; // EXIF orientation of a JPEG; 0: none written
    } cases[] = {
        {"jpg", {3000, 2000}, 0},  {"jpg", {2000, 3000}, 6}, {"jpg", {1200, 900}, 8},
        {"png", {2600, 1800}, 0},  {"png", {900, 700}, 0},   {"webp", {3000, 2000}, 0},
        {"webp", {1500, 2500}, 0}, {"webp", {1000, 800}, 0}, {"heic", {2400, 1600}, 0},
        {"heic", {1000, 1400}, 0},
    };
    QTemporaryDir dir;
    // The cases lie above and below the held side, wide and tall. With a held side of 1080, the
    // 2000 × 3000 photo must come back 1080 wide, since its width is the short side, and the 900 ×
    // 700 one must keep its size.
    for (const Case& c : cases) {
        const QString name = QString("%1x%2-%3.%4")
                                 .arg(c.size.width())
                                 .arg(c.size.height())
                                 .arg(int(c.orientation))
                                 .arg(c.format);
        const QImage original = scenery(c.size);
        const QString path = dir.filePath(name);
        if (QByteArray(c.format) == "heic") {
            ASSERT_TRUE(saveHeic(original, path)) << name.toStdString();
        } else {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(original.save(&buffer, c.format, 92)) << name.toStdString();
            writeBytes(dir, name, c.orientation ? withOrientation(bytes, c.orientation) : bytes);
        }
        const Result<Image> r = PhotoLoader::load(path);
        ASSERT_TRUE(r.ok()) << name.toStdString() << ": " << r.error().toStdString();
        EXPECT_EQ(r->pixelSize, c.size) << name.toStdString();
        const int shortSide = std::min(r->bitmap.width(), r->bitmap.height());
        EXPECT_EQ(shortSide, std::min({c.size.width(), c.size.height(), Image::maxHeldSide}))
            << name.toStdString();
        // Scaled to the very size that came back, because meanDifference needs equal sizes. The
        // limit of 4 leaves room for lossy coding and for a different scaling filter.
        const QImage expected =
            original.scaled(r->bitmap.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(r->bitmap, expected), 4.0) << name.toStdString();

        // The square alone (a JPEG decodes nothing beside it) is the photo's centred square.
        const Result<QList<Image>> squares = PhotoLoader::loadSquares({path});
        ASSERT_TRUE(squares.ok()) << name.toStdString() << ": " << squares.error().toStdString();
        const Image square = squares->first(), reference = centredSquare(*r);
        EXPECT_EQ(square.orientation, r->orientation) << name.toStdString();
        EXPECT_EQ(square.pixelSize, reference.pixelSize) << name.toStdString();
        // Equal sizes are a precondition of the comparison below. Both squares stem from the same
        // encoded file and share its coding loss, so the limit is 2 instead of 4.
        ASSERT_EQ(square.bitmap.size(), reference.bitmap.size()) << name.toStdString();
        EXPECT_LT(meanDifference(square.bitmap, reference.bitmap), 2.0) << name.toStdString();
    }
}

TEST(PhotoLoader, PhotosInPrintersInksKeepTheirColours) {
    // Large enough that the held picture and the square decode at a reduced scale.
    const QImage original = inkjpeg::redAndBlueHalves(2400, 1600);
    const struct {
        const char* what;
        inkjpeg::Style style;
    } cases[] = {{"Adobe CMYK", inkjpeg::Style::AdobeCmyk},
                 {"Adobe YCCK", inkjpeg::Style::AdobeYcck},
                 {"CMYK without Adobe's marker", inkjpeg::Style::PlainCmyk}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString(c.what) + ".jpg");
        ASSERT_TRUE(inkjpeg::write(path, original, c.style));
        const Result<Image> photo = PhotoLoader::load(path);
        ASSERT_TRUE(photo.ok()) << photo.error().toStdString();
        // The short side goes from 1600 to 1080, the long one to 2400 * 1080 / 1600 = 1620.
        EXPECT_EQ(photo->pixelSize, original.size());
        EXPECT_EQ(photo->bitmap.size(), QSize(1620, 1080));
        EXPECT_TRUE(inkjpeg::showsRedAndBlueHalves(photo->bitmap));
        const Result<QList<Image>> squares = PhotoLoader::loadSquares({path});
        ASSERT_TRUE(squares.ok()) << squares.error().toStdString();
        EXPECT_EQ(squares->first().bitmap.size(), QSize(1080, 1080));
        EXPECT_TRUE(inkjpeg::showsRedAndBlueHalves(squares->first().bitmap));
        // For this wide photo 90 becomes the height, and the width follows as 2400 * 90 / 1600 =
        // 135.
        const QImage thumbnail = PhotoLoader::thumbnail(path, 90);
        EXPECT_EQ(thumbnail.size(), QSize(135, 90));
        EXPECT_TRUE(inkjpeg::showsRedAndBlueHalves(thumbnail));
    }
}

TEST(PhotoLoader, LeavesTheProcessWideAllocationLimitAlone) {
    // The limit holds for the whole process, so it is kept here and put back at the end for the
    // tests that follow.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(300);
    QTemporaryDir dir;
    EXPECT_TRUE(PhotoLoader::load(writePicture(dir, "a.png", "PNG")).ok());
    EXPECT_EQ(QImageReader::allocationLimit(), 300);
    // The limit counts megabytes. At 4 bytes a pixel, 100 million pixels take 400 million bytes,
    // which is too much for the 300 set above and fits into 512.
    PhotoLoader::setUpDecoders();
    EXPECT_EQ(QImageReader::allocationLimit(), 512) << "a 100-megapixel picture fits";
    QImageReader::setAllocationLimit(before);
}

TEST(PhotoLoader, PhotosOf24MegapixelsDecodeAtMostThreeAtOnce) {
    QTemporaryDir dir;
    // A panorama, low enough to be kept whole: each load is one full-size decode.
    QImage camera(12000, 2000, QImage::Format_RGB32);
    camera.fill(qRgb(90, 140, 200));
    const QString path = dir.filePath("panorama.bmp");
    ASSERT_TRUE(camera.save(path));
    camera = {};
    QThreadPool workers;
    const int photos = 8;
    // With as many threads as photos the pool would run all eight loads at once, so it is the
    // budget that has to hold them back.
    workers.setMaxThreadCount(photos);
    std::atomic<int> loaded = 0;
    DecodeBudget::resetPeak();
    // The lambdas refer to `path` and `loaded`, which must therefore outlive waitForDone. The
    // counter is atomic because several threads add to it, 1 for each photo loaded.
    for (int i = 0; i < photos; ++i)
        workers.start([&] { loaded += PhotoLoader::load(path).ok(); });
    workers.waitForDone();
    // All eight must load, including those that had to wait. Three decodes of 192 MB make 576 MB;
    // a fourth would make 768 MB and break the limit below.
    EXPECT_EQ(loaded, photos);
    const DecodeBudget::Peak peak = DecodeBudget::peak();
    EXPECT_LE(peak.bytes, 600'000'000);
    EXPECT_LE(peak.shares, 3)
        << "a full-size 24-megapixel decode needs 192 MB: 15 never take more than 600 MB";
    EXPECT_GE(peak.shares, 2) << "decodes still run side by side";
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
    // One telling word is compared, so the rest of a message may change. The huge.png header
    // announces 12000 * 9000 = 108 million pixels and is refused for its size, while empty.png has
    // a modest size and fails for want of pixels. The text in notes.jpg shows that the extension
    // does not decide.
    for (const auto& c : cases) {
        const Result<Image> r = PhotoLoader::load(c.path);
        EXPECT_FALSE(r.ok()) << c.path.toStdString();
        EXPECT_TRUE(r.error().contains(c.expectedWord)) << r.error().toStdString();
    }
}
