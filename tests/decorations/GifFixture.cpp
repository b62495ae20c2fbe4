/*
 * Writes GIF files as plain bytes: a fixed header and four-colour palette, then for each frame an
 * optional control block, a rectangle and its pixel codes. The file function drives the work;
 * imageData turns the palette indices into codes and putShort writes the two-byte fields. The
 * blocks must follow one another in this order, because a GIF has no index to find them by. No
 * loop count is written.
 */
#include "GifFixture.h"

namespace gif {
namespace {

// Low byte first, as GIF stores its numbers: 300 becomes 2C 01.
void putShort(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The image data without compression: 3-bit codes, a clear code before every
// two pixels so that the decoder's table never grows to wider codes.
QByteArray imageData(const std::vector<uint8_t>& pixels) {
    // Palette indices must stay within 0 to 3, since 4 and 5 are the clear and end codes here.
    constexpr int clear = 4, end = 5, width = 3;
    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0) codes.push_back(clear);
        codes.push_back(pixels[i]);
    }
    codes.push_back(end);
    QByteArray packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // New codes go in above the bits still waiting. Pixels 0 and 1 give the codes 4, 0, 1, 5,
        // which pack into the bytes 44 0A.
        bits |= uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) packed.append(char(bits & 0xFF));
    QByteArray out(1, char(2)); // the minimum code size
    // A block's length is a single byte, so longer data is split at 255; the zero after the loop
    // ends the list.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

} // namespace

QColor colour(Colour index) {
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    return colours[index];
}

Frame filled(int x, int y, int width, int height, Colour colour, int delayHundredths) {
    Frame frame;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(size_t(width) * height, colour);
    frame.delayHundredths = delayHundredths;
    return frame;
}

QByteArray file(int width, int height, const std::vector<Frame>& frames) {
    QByteArray out("GIF89a");
    putShort(out, width);
    putShort(out, height);
    out.append(char(0x80 | 0x10 | 0x01)); // a global palette of 4 colours
    out.append(char(0));                  // background index
    out.append(char(0));                  // no aspect ratio
    for (int i = 0; i < 4; ++i) {
        const QColor c = colour(Colour(i));
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    for (const Frame& frame : frames) {
        if (frame.control) {
            out.append("\x21\xF9\x04", 3);
            // The disposal method sits above the transparency flag: Background with a transparent
            // index gives 2 × 4 + 1 = 9.
            out.append(char((uint8_t(frame.disposal) << 2) | (frame.transparent ? 1 : 0)));
            putShort(out, frame.delayHundredths);
            out.append(char(frame.transparent.value_or(0)));
            out.append(char(0));
        }
        out.append(char(0x2C));
        putShort(out, frame.x);
        putShort(out, frame.y);
        putShort(out, frame.width);
        putShort(out, frame.height);
        out.append(char(0));
        out.append(imageData(frame.pixels));
    }
    out.append(char(0x3B));
    return out;
}

} // namespace gif
