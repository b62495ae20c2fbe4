/*
 * Writes pictures as four-ink JPEGs and checks how they look once read back. write() separates
 * each RGB pixel into inks, passes them row by row to libjpeg, which compresses into memory, and
 * then saves the buffer with QFile. The style decides three things together: the stored colour
 * space, the Adobe marker and whether the inks are inverted. redAndBlueHalves() and
 * showsRedAndBlueHalves() are the two ends of a round trip.
 */
#include "InkJpeg.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace inkjpeg {

namespace {
// One pixel's inks, 255 being full ink: black takes what the three colours share.
std::array<int, 4> inksOf(QRgb rgb) {
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // Black is what the brightest channel lacks. For the colour 200, 100, 50 it is 55; the other
    // inks are scaled to the rest, giving 0, 127 and 191.
    const int k = 255 - std::max({r, g, b});
    // Pure black has k = 255 and would divide by zero, so its colour inks are set to 0.
    const auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
    return {ink(r), ink(g), ink(b), k};
}
} // namespace

bool write(const QString& path, const QImage& picture, Style style) {
    // RGB32 stores each pixel as one QRgb, which the cast of the scan lines below depends on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<JSAMPLE> row(size_t(rgb.width()) * 4);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); // the fixture's own pictures: libjpeg's default exit is fine
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer and sets the final pointer and size in jpeg_finish_compress,
    // so both are read only after that; freeing it is left to the caller.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, style == Style::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    // Must come after jpeg_set_colorspace, which turns the marker on for both CMYK and YCCK.
    info.write_Adobe_marker = style != Style::PlainCmyk;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    const bool inverted = style != Style::PlainCmyk;
    while (info.next_scanline < info.image_height) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < rgb.width(); ++x) {
            const std::array<int, 4> inks = inksOf(line[x]);
            for (size_t i = 0; i < 4; ++i)
                row[size_t(x) * 4 + i] = JSAMPLE(inverted ? 255 - inks[i] : inks[i]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QFile file(path);
    // A short write, as on a full disk, counts as a failure too.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(bytes), qint64(size)) == qint64(size);
    std::free(bytes);
    return written;
}

QImage redAndBlueHalves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // An odd width gives the extra column to blue: 5 pixels are 2 red and 3 blue.
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), width / 2, qRgb(255, 0, 0));
    return picture;
}

bool showsRedAndBlueHalves(const QImage& picture) {
    const auto near = [&](int x, QColor expected) {
        const QColor seen = picture.pixelColor(x, picture.height() / 2);
        return std::abs(seen.red() - expected.red()) <= 40 &&
               std::abs(seen.green() - expected.green()) <= 40 &&
               std::abs(seen.blue() - expected.blue()) <= 40;
    };
    // The null test comes first so that no pixel of an empty picture is read. A picture 48 wide is
    // sampled at x = 12 and x = 36, well away from the edge where compression blurs the colours.
    return !picture.isNull() && near(picture.width() / 4, Qt::red) && near(picture.width() * 3 / 4, Qt::blue);
}

} // namespace inkjpeg
