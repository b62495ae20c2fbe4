#include "JpegSquare.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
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

// Decodes the square into `square` (allocated here); false on any error. Keeps no C++
// object with a destructor between setjmp and the calls that may jump back.
bool decode(const QByteArray& jpeg, int side, QImage& square) {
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
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.jpeg_color_space == JCS_CMYK ||
        info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const unsigned shortSide = std::min(info.image_width, info.image_height);
    info.scale_num = std::clamp<unsigned>((8 * unsigned(side) + shortSide - 1) / shortSide, 1, 8);
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX; // RGB32's bytes on a little-endian machine
    jpeg_start_decompress(&info);
    const JDIMENSION cut = std::min(info.output_width, info.output_height);
    const JDIMENSION left = (info.output_width - cut) / 2, top = (info.output_height - cut) / 2;
    JDIMENSION cropLeft = left, cropWidth = cut;
    jpeg_crop_scanline(&info, &cropLeft, &cropWidth); // widened to whole blocks
    square = QImage(int(cropWidth), int(cut), QImage::Format_RGB32);
    if (square.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (top > 0 && jpeg_skip_scanlines(&info, top) != top) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < top + cut) {
        JSAMPROW row = square.scanLine(int(info.output_scanline - top));
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    jpeg_destroy_decompress(&info); // the rows below the square are never decoded
    square = square.copy(int(left - cropLeft), 0, int(cut), int(cut));
    return true;
}
} // namespace

QImage decodeJpegCentredSquare(const QByteArray& jpeg, int side) {
    QImage square;
    if (!decode(jpeg, side, square) || square.isNull()) return {};
    if (square.width() <= side) return square;
    return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
