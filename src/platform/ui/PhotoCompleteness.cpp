#include "PhotoCompleteness.h"

#include <QFile>
#include <cstdlib>
#include <cstring>

namespace PhotoCompleteness {
namespace {
using Bytes = const uchar*;

quint32 littleEndian32(Bytes at) {
    return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
}

// A JPEG is whole when its segments lead, through the entropy-coded scans, to the end-of-image marker.
bool jpegIsComplete(Bytes data, qint64 size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    qint64 pos = 2;
    for (;;) {
        if (pos >= size) return false; // a segment's length may point past the end
        // The next marker: 0xFF followed by anything but a stuffed zero or another 0xFF (fill).
        const auto* ff = static_cast<Bytes>(std::memchr(data + pos, 0xFF, size_t(size - pos)));
        if (!ff) return false;
        pos = ff - data + 1;
        if (pos >= size) return false;
        const uchar code = data[pos];
        if (code == 0x00 || code == 0xFF) continue;
        ++pos;
        if (code == 0xD9) return true;
        if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) continue; // markers without a length
        if (pos + 2 > size) return false;
        const int length = data[pos] << 8 | data[pos + 1];
        if (length < 2) return false;
        pos += length;
    }
}

// Steps over a chain of GIF data sub-blocks; false when the chain runs past the end.
bool skipGifSubBlocks(Bytes data, qint64 size, qint64& pos) {
    for (;;) {
        if (pos >= size) return false;
        const uchar length = data[pos++];
        if (length == 0) return true;
        pos += length;
    }
}

qint64 gifColourTableBytes(uchar flags) {
    return flags & 0x80 ? 3 * (qint64(2) << (flags & 0x07)) : 0;
}

// A GIF is usable when its first picture's data is all there (later frames are not read).
bool gifIsComplete(Bytes data, qint64 size) {
    if (size < 13) return false;
    qint64 pos = 13 + gifColourTableBytes(data[10]);
    for (;;) {
        if (pos >= size) return false;
        const uchar block = data[pos++];
        if (block == 0x21) { // extension: label, then sub-blocks
            ++pos;
            if (!skipGifSubBlocks(data, size, pos)) return false;
        } else if (block == 0x2C) { // image descriptor, colour table, code size, then the picture
            if (pos + 9 > size) return false;
            pos += 9 + gifColourTableBytes(data[pos + 8]) + 1;
            return skipGifSubBlocks(data, size, pos);
        } else {
            return false;
        }
    }
}

// An uncompressed BMP needs its rows in full; compressed ones have no size to check up front.
bool bmpIsComplete(Bytes data, qint64 size) {
    if (size < 18) return false;
    if (littleEndian32(data + 14) < 40) return true; // the old core header: left to the decoder
    if (size < 54) return false;
    const quint32 compression = littleEndian32(data + 30);
    if (compression != 0 && compression != 3 && compression != 6) return true;
    const qint64 width = std::abs(qint64(qint32(littleEndian32(data + 18))));
    const qint64 height = std::abs(qint64(qint32(littleEndian32(data + 22))));
    const int bitsPerPixel = data[28] | data[29] << 8;
    const qint64 rowBytes = (bitsPerPixel * width + 31) / 32 * 4;
    const qint64 pixelsAt = littleEndian32(data + 10);
    // Divided, not multiplied: the header's width and height may be anything.
    return pixelsAt <= size && (rowBytes == 0 || height <= (size - pixelsAt) / rowBytes);
}
} // namespace

bool isComplete(const QString& path, const QByteArray& format) {
    bool (*check)(Bytes, qint64) = format == "jpeg"  ? jpegIsComplete
                                   : format == "gif" ? gifIsComplete
                                   : format == "bmp" ? bmpIsComplete
                                                     : nullptr;
    if (!check) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
    const uchar* data = file.map(0, file.size());
    return data && check(data, file.size());
}
} // namespace PhotoCompleteness
