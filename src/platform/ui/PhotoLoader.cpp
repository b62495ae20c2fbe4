#include "PhotoLoader.h"

#include "DecodeBudget.h"
#include "PhotoCompleteness.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <libheif/heif.h>
#include <memory>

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

// What a decode holds at its peak: the decoder's bitmap and one copy of it (the
// scaling to the target or the format conversion), four bytes a pixel. JPEG
// decodes straight at the smallest eighth of the source that covers the
// target; the other decoders make the whole picture first.
qint64 peakDecodeBytes(QSize source, QSize target, const QByteArray& format) {
    if (!source.isValid()) return DecodeBudget::totalBytes; // unknown until decoded: runs alone
    double fraction = 1.0;
    if (format == "jpeg") {
        const double ratio =
            std::max(double(target.width()) / source.width(), double(target.height()) / source.height());
        fraction = std::min(1.0, std::ceil(8.0 * ratio) / 8.0);
    }
    return qint64(2 * 4 * source.width() * fraction * source.height() * fraction);
}

// Decodes at `target` (full size when invalid) as RGB32 or ARGB32,
// holding a share of the decode budget meanwhile.
QImage decode(QImageReader& reader, QSize target) {
    const QSize source = reader.size();
    if (!target.isValid()) target = source;
    if (target != source) reader.setScaledSize(target);
    DecodeBudget::Share share(peakDecodeBytes(source, target, reader.format()));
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
    QImage copy = QImage(data, w, h, stride, QImage::Format_RGBA8888).copy();
    return Image{copy, QImageIOHandler::TransformationNone, copy.size()};
}
} // namespace

void setUpDecoders() {
    // The largest picture accepted (100 megapixels at 4 bytes each) must fit.
    QImageReader::setAllocationLimit(512);
}

bool looksLikePhoto(const QString& path) {
    static const QStringList extensions = {"jpg",  "jpeg", "png", "webp", "heic",
                                           "heif", "gif",  "bmp", "tif",  "tiff"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

Result<Image> load(const QString& path) {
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
    const QImage bitmap = decode(reader, heldDecodeSize(size));
    if (bitmap.isNull()) return failure(incomplete);
    if (exceedsLimit(bitmap.size())) return failure(tooLarge(bitmap.size()));
    return Image{bitmap, orientation, size.isValid() ? size : bitmap.size()};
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
