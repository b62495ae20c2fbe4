/*
 * Encodes images into GIF bytes in memory, then saves them in one step. One quantizer is built
 * from all frames first, because the global colour table has to precede the frames that use it.
 * Each frame then goes from pixels to palette indices, from indices to variable-width LZW codes,
 * and from packed codes to length-prefixed sub-blocks. Index 255 marks clear pixels throughout, so
 * an opaque pixel must never map to it.
 */
#include "GifWriter.h"

#include "ColorQuantizer.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr int transparentIndex = 255;
constexpr int minCodeSize = 8;

class ByteSink {
  public:
    void byte(int value) { bytes_.push_back(char(value & 0xFF)); }
    // Low byte first, as GIF stores 16-bit numbers: 300 becomes 44, 1. Values above 65535 lose
    // their high bits.
    void word(int value) { byte(value), byte(value >> 8); }
    void text(const char* s) { bytes_.append(s); }
    void append(const QByteArray& data) { bytes_.append(data); }
    const QByteArray& bytes() const { return bytes_; }

  private:
    QByteArray bytes_;
};

// Packs variable-width codes least significant bit first, as GIF wants.
class CodePacker {
  public:
    void put(int code, int width) {
        // At most 7 bits remain from the previous call, so a 12-bit code fills 19 of the 32 bits
        // at most.
        buffer_ |= uint32_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            out_.push_back(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    QByteArray finish() {
        if (bits_ > 0) out_.push_back(char(buffer_ & 0xFF));
        return out_;
    }

  private:
    QByteArray out_;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Grows a run while the table knows it, then emits its code and stores the run plus one more
// index. Indices 5, 5, 5, 5 give codes 256, 5, 258, 5, 257, where 258 stands for the pair 5, 5.
// Empty input gives just the clear and end codes.
QByteArray lzwCompress(const std::vector<uint8_t>& indices) {
    const int clearCode = 1 << minCodeSize, endCode = clearCode + 1;
    CodePacker packer;
    std::unordered_map<uint32_t, int> table;
    int nextCode = endCode + 1, width = minCodeSize + 1;
    packer.put(clearCode, width);
    int prefix = indices.empty() ? -1 : indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        uint32_t key = uint32_t(prefix) << 8 | indices[i];
        auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        packer.put(prefix, width);
        if (nextCode < 4095) {
            table.emplace(key, nextCode);
            // The decoder's table runs one entry behind, so the width grows only when code 512,
            // the first to need 10 bits, is assigned; growing at 511 would put the two out of
            // step.
            if (nextCode == (1 << width) && width < 12) ++width;
            ++nextCode;
        } else {
            packer.put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minCodeSize + 1;
        }
        prefix = indices[i];
    }
    if (prefix >= 0) packer.put(prefix, width);
    packer.put(endCode, width);
    return packer.finish();
}

// A length must fit in one byte, so 600 bytes become blocks of 255, 255 and 90, and a zero length
// ends the data.
void writeSubBlocks(ByteSink& sink, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 255) {
        qsizetype length = std::min<qsizetype>(255, data.size() - at);
        sink.byte(int(length));
        sink.append(data.mid(at, length));
    }
    sink.byte(0);
}

constexpr int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

std::vector<uint8_t> indexFrame(const QImage& frame, const ColorQuantizer& quantizer, bool dither,
                                bool ditherTransparency) {
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint8_t> indices(size_t(image.width()) * image.height());
    size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = line[x];
            // Thresholds run from 8 to 248, so alpha 0 is clear and 255 opaque in every cell,
            // while alpha 128 keeps 8 of 16 pixels. The pattern follows pixel position, so it
            // stays still between frames.
            const int threshold =
                ditherTransparency ? bayer4[y & 3][x & 3] * 16 + 8 : ColorQuantizer::opaqueAlpha;
            if (qAlpha(c) < threshold) {
                indices[at++] = transparentIndex;
                continue;
            }
            if (dither) {
                int offset = bayer4[y & 3][x & 3] / 2 - 4;
                auto shift = [offset](int v) { return std::clamp(v + offset, 0, 255); };
                c = qRgb(shift(qRed(c)), shift(qGreen(c)), shift(qBlue(c)));
            }
            indices[at++] = uint8_t(quantizer.indexOf(c));
        }
    }
    return indices;
}

} // namespace

bool writeGif(const GifAnimation& animation, const QString& path) {
    if (animation.frames.isEmpty()) return false;
    const int width = animation.frames.first().width(), height = animation.frames.first().height();
    const ColorQuantizer quantizer(animation.frames, transparentIndex);

    ByteSink sink;
    sink.text("GIF89a");
    sink.word(width), sink.word(height);
    sink.byte(0xF7); // global colour table of 256 entries, 8 bits per primary
    sink.byte(transparentIndex), sink.byte(0);
    // The header promises 256 entries, so a shorter palette is padded with black to keep the
    // following blocks in place.
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < int(quantizer.palette().size()) ? quantizer.palette()[i] : qRgb(0, 0, 0);
        sink.byte(qRed(c)), sink.byte(qGreen(c)), sink.byte(qBlue(c));
    }
    sink.byte(0x21), sink.byte(0xFF), sink.byte(11);
    sink.text("NETSCAPE2.0");
    sink.byte(3), sink.byte(1), sink.word(0), sink.byte(0);

    for (const QImage& frame : animation.frames) {
        // Graphic control: restore to background after each frame, transparent index set.
        sink.byte(0x21), sink.byte(0xF9), sink.byte(4);
        // Disposal method 2 shifted left by two, plus the transparency flag. Without the disposal,
        // clear pixels would show the previous frame.
        sink.byte(0x09);
        sink.word(animation.delayCentiseconds);
        sink.byte(transparentIndex), sink.byte(0);
        sink.byte(0x2C);
        sink.word(0), sink.word(0), sink.word(width), sink.word(height);
        sink.byte(0);
        sink.byte(minCodeSize);
        writeSubBlocks(
            sink, lzwCompress(indexFrame(frame, quantizer, animation.dither, animation.ditherTransparency)));
    }
    sink.byte(0x3B);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A failed write makes commit() return false, and an existing file at the path is replaced
    // only on success.
    file.write(sink.bytes());
    return file.commit();
}
