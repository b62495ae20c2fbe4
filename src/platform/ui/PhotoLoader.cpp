#include "PhotoLoader.h"

#include "DecodeBudget.h"
#include "JpegDecoder.h"
#include "PhotoCompleteness.h"
#include "platform/faces/FaceFinder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <functional>
#include <libheif/heif.h>
#include <memory>
#include <numeric>
#include <vector>
#include <webp/decode.h>

namespace PhotoLoader {
namespace {
QString tooLarge(QSize size) {
    return QString("The picture is too large (%1 × %2 pixels; at most %3 megapixels are accepted).")
        .arg(size.width())
        .arg(size.height())
        .arg(maxMegapixels);
}

bool exceedsLimit(QSize size) {
    return double(size.width()) * size.height() > maxMegapixels * 1e6;
}

constexpr auto incomplete = "The picture is incomplete or damaged.";

// The size to decode a picture at: the smallest whose centred square still covers the held side.
QSize heldDecodeSize(QSize source) {
    const qint64 side = std::min(source.width(), source.height());
    if (side <= Image::maxHeldSide) return source;
    auto scaled = [side](int length) { return int((length * qint64(Image::maxHeldSide) + side - 1) / side); };
    return {scaled(source.width()), scaled(source.height())};
}

// What a decode holds at its peak, four bytes a pixel. JPEG decodes straight at the
// smallest eighth of the source that covers the target, then scales (two bitmaps);
// WebP scales row by row as it decodes (the target alone); the other decoders make
// the whole picture and then a copy.
qint64 peakDecodeBytes(QSize source, QSize target, const QByteArray& format) {
    if (!source.isValid()) return DecodeBudget::totalBytes; // unknown until decoded: runs alone
    if (format == "webp") return qint64(4) * target.width() * target.height();
    double fraction = 1.0;
    if (format == "jpeg") {
        const double ratio =
            std::max(double(target.width()) / source.width(), double(target.height()) / source.height());
        fraction = std::min(1.0, std::ceil(8.0 * ratio) / 8.0);
    }
    return qint64(2 * 4 * source.width() * fraction * source.height() * fraction);
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A still WebP through libwebp, scaled to `target` while it decodes; null when the file
// is animated or cannot be decoded that way (Qt's reader then takes it).
QImage decodeWebp(const QString& path, QSize target) {
    const QByteArray bytes = readWhole(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(data, size_t(bytes.size()), &config.input) != VP8_STATUS_OK ||
        config.input.has_animation)
        return {};
    QImage bitmap(target, config.input.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    config.options.use_scaling = target != QSize(config.input.width, config.input.height);
    config.options.scaled_width = target.width();
    config.options.scaled_height = target.height();
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines this runs on.
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bitmap.bits();
    config.output.u.RGBA.stride = int(bitmap.bytesPerLine());
    config.output.u.RGBA.size = size_t(bitmap.sizeInBytes());
    const bool decoded = WebPDecode(data, size_t(bytes.size()), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded ? bitmap : QImage();
}

// Decodes at `target` (full size when invalid) as RGB32 or ARGB32,
// holding a share of the decode budget meanwhile. JPEG and still WebP go
// through their libraries (a JPEG in printers' inks comes out in its colours);
// Qt's readers take the rest and what those cannot decode.
QImage decode(QImageReader& reader, QSize target) {
    const QSize source = reader.size();
    if (!target.isValid()) target = source;
    const QByteArray format = reader.format();
    DecodeBudget::Share share(peakDecodeBytes(source, target, format));
    if (format == "webp" && target.isValid())
        if (QImage bitmap = decodeWebp(reader.fileName(), target); !bitmap.isNull()) return bitmap;
    if (format == "jpeg" && target.isValid())
        if (QImage bitmap = decodeJpeg(readWhole(reader.fileName()), target); !bitmap.isNull())
            return reader.autoTransform() ? Image{bitmap, reader.transformation(), source}.orientedBitmap()
                                          : bitmap;
    if (target != source) reader.setScaledSize(target);
    QImage bitmap = reader.read();
    if (!bitmap.isNull() && bitmap.format() != QImage::Format_RGB32 &&
        bitmap.format() != QImage::Format_ARGB32)
        bitmap =
            bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return bitmap;
}

bool isHeif(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == "heic" || ext == "heif";
}

// HEIC through libheif; its decoder applies the stored rotation, so the flag stays none.
Result<Image> loadHeif(const QString& path) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx(heif_context_alloc(), heif_context_free);
    if (heif_context_read_from_file(ctx.get(), QFile::encodeName(path).constData(), nullptr).code !=
        heif_error_Ok)
        return failure("The file is not a readable HEIC picture.");
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(ctx.get(), &rawHandle).code != heif_error_Ok)
        return failure("The HEIC file holds no picture.");
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, heif_image_handle_release);
    const QSize size(heif_image_handle_get_width(rawHandle), heif_image_handle_get_height(rawHandle));
    if (exceedsLimit(size)) return failure(tooLarge(size));
    DecodeBudget::Share share(qint64(2) * 4 * size.width() * size.height()); // the plane and its copy
    heif_image* rawImage = nullptr;
    if (heif_decode_image(rawHandle, &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return failure("The HEIC picture could not be decoded.");
    std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(rawImage, heif_image_release);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int h = heif_image_get_height(rawImage, heif_channel_interleaved);
    if (!data || w <= 0 || h <= 0) return failure("The HEIC picture could not be decoded.");
    // Reduced to the held size straight from the decoder's plane, so the full size is held once.
    const bool alpha = heif_image_handle_has_alpha_channel(rawHandle);
    const QImage plane(data, w, h, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    const QSize target = heldDecodeSize(plane.size());
    const QImage held = target == plane.size()
                            ? plane.copy()
                            : plane.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (held.isNull()) return failure("The HEIC picture could not be decoded.");
    return Image{held, QImageIOHandler::TransformationNone, plane.size()};
}
} // namespace

void setUpDecoders() {
    // The largest picture accepted (100 megapixels at 4 bytes each) must fit.
    QImageReader::setAllocationLimit(512);
}

namespace {
const QStringList photoExtensions = {"jpg",  "jpeg", "png", "webp", "heic",
                                     "heif", "gif",  "bmp", "tif",  "tiff"};
} // namespace

bool looksLikePhoto(const QString& path) {
    return photoExtensions.contains(QFileInfo(path).suffix().toLower());
}

QStringList photoNamePatterns() {
    QStringList patterns;
    for (const QString& extension : photoExtensions)
        patterns << "*." + extension;
    return patterns;
}

namespace {
// The photo; its centred square alone when `squareOnly` (a JPEG then decodes nothing beside it).
Result<Image> read(const QString& path, bool squareOnly) {
    if (!QFileInfo(path).isFile()) return failure("The photo file does not exist.");
    if (isHeif(path)) return loadHeif(path);
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return failure("The file is not a picture that can be read.");
    const QSize size = reader.size();
    if (size.isValid() && exceedsLimit(size)) return failure(tooLarge(size));
    if (!PhotoCompleteness::isComplete(path, reader.format())) return failure(incomplete);
    const auto orientation = reader.transformation();
    if (squareOnly && reader.format() == "jpeg" && size.isValid()) {
        const int side = std::min(size.width(), size.height());
        const int held = std::min(side, Image::maxHeldSide);
        DecodeBudget::Share share(peakDecodeBytes(QSize(side, side), QSize(held, held), "jpeg"));
        if (QImage square = decodeJpegCentredSquare(readWhole(path), held); !square.isNull())
            return Image{square, orientation, QSize(side, side)};
    }
    const QImage bitmap = decode(reader, heldDecodeSize(size));
    if (bitmap.isNull()) return failure(incomplete);
    if (exceedsLimit(bitmap.size())) return failure(tooLarge(bitmap.size()));
    return Image{bitmap, orientation, size.isValid() ? size : bitmap.size()};
}
} // namespace

Result<Image> load(const QString& path) {
    return read(path, false);
}

namespace {
// Every photo read by `readOne` on every core at once; the first that fails fails the list.
Result<QList<Image>> readAll(const QStringList& paths,
                             const std::function<Result<Image>(const QString&)>& readOne) {
    std::vector<int> indices(size_t(paths.size()));
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<Result<Image>> loaded(indices.size(), failure({}));
    QtConcurrent::blockingMap(indices, [&](int i) { loaded[size_t(i)] = readOne(paths[i]); });
    QList<Image> photos;
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) return failure(paths[int(i)] + ": " + loaded[i].error());
        photos << *loaded[i];
    }
    return photos;
}
} // namespace

Result<QList<Image>> loadSquares(const QStringList& paths) {
    return readAll(paths, [](const QString& path) {
        Result<Image> photo = read(path, true);
        return photo ? Result<Image>(centredSquare(*photo)) : photo;
    });
}

Result<QList<Image>> loadWithFaces(const QStringList& paths) {
    return readAll(paths, [](const QString& path) {
        Result<Image> photo = read(path, false);
        if (photo) FaceFinder::analyse(photo.value(), path);
        return photo;
    });
}

QImage thumbnail(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return {};
    const QSize size = reader.size();
    if (size.isValid() && exceedsLimit(size)) return {};
    return decode(reader, size.isValid() ? size.scaled(side, side, Qt::KeepAspectRatioByExpanding) : QSize());
}
} // namespace PhotoLoader
