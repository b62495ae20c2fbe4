#include "JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace {
// libjpeg reports errors by calling error_exit, which must not return: it jumps back.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}
void stayQuiet(j_common_ptr) {}

// The smallest numerator over 8 that scales `length` to at least `wanted`.
unsigned eighthsCovering(unsigned wanted, unsigned length) {
    return std::clamp<unsigned>((8 * wanted + length - 1) / length, 1, 8);
}

// A row of inks (C, M, Y, K; 0 is full ink when `inverted`, else 255) turned into RGB32 in place.
void inksToRgb(JSAMPROW row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        int c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        const QRgb rgb = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
        std::memcpy(row, &rgb, sizeof rgb);
    }
}

// Decodes into `picture` (allocated here) the whole picture covering `cover`, or, when
// `squareOnly`, its centred square covering cover's width; false on any error. Keeps no
// C++ object with a destructor between setjmp and the calls that may jump back.
bool decode(const QByteArray& jpeg, QSize cover, bool squareOnly, QImage& picture) {
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = stayQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || cover.isEmpty()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const unsigned shortSide = std::min(info.image_width, info.image_height);
    info.scale_num = squareOnly ? eighthsCovering(unsigned(cover.width()), shortSide)
                                : std::max(eighthsCovering(unsigned(cover.width()), info.image_width),
                                           eighthsCovering(unsigned(cover.height()), info.image_height));
    info.scale_denom = 8;
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Four bytes a pixel either way, so inks decode into the picture's own rows.
    info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRX; // RGB32's bytes on a little-endian machine
    const bool inverted = info.saw_Adobe_marker;
    jpeg_start_decompress(&info);
    const JDIMENSION cut = std::min(info.output_width, info.output_height);
    const JDIMENSION left = squareOnly ? (info.output_width - cut) / 2 : 0;
    const JDIMENSION top = squareOnly ? (info.output_height - cut) / 2 : 0;
    const JDIMENSION height = squareOnly ? cut : info.output_height;
    JDIMENSION cropLeft = left, cropWidth = squareOnly ? cut : info.output_width;
    if (squareOnly) jpeg_crop_scanline(&info, &cropLeft, &cropWidth); // widened to whole blocks
    picture = QImage(int(cropWidth), int(height), QImage::Format_RGB32);
    if (picture.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (top > 0 && jpeg_skip_scanlines(&info, top) != top) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < top + height) {
        JSAMPROW row = picture.scanLine(int(info.output_scanline - top));
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        if (inks) inksToRgb(row, cropWidth, inverted);
    }
    jpeg_destroy_decompress(&info); // the rows below a square are never decoded
    if (squareOnly) picture = picture.copy(int(left - cropLeft), 0, int(cut), int(cut));
    return true;
}
} // namespace

QImage decodeJpeg(const QByteArray& jpeg, QSize target) {
    QImage picture;
    if (!decode(jpeg, target, false, picture) || picture.isNull()) return {};
    if (picture.size() == target) return picture;
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage decodeJpegCentredSquare(const QByteArray& jpeg, int side) {
    QImage square;
    if (!decode(jpeg, QSize(side, side), true, square) || square.isNull()) return {};
    if (square.width() <= side) return square;
    return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
