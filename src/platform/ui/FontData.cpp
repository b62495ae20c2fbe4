/*
 * Rewrites a font as a plain sfnt file by letting FreeType open it and hand over each table
 * decoded. uncompressed() collects the tables by tag, and sfnt() lays them out again behind a
 * fresh header and directory, with the multi-byte fields big-endian. When FreeType reports an
 * error the input comes back unchanged, so a caller gets either a rebuilt font or its own bytes.
 */
#include "platform/ui/FontData.h"

#include <QtEndian>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <map>

namespace FontData {
namespace {

struct Library {
    FT_Library handle = nullptr;
    Library() { FT_Init_FreeType(&handle); }
    ~Library() { FT_Done_FreeType(handle); }
};

struct Face {
    FT_Face handle = nullptr;
    ~Face() { FT_Done_Face(handle); }
};

void append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// The table padded to whole 32-bit words, as the file stores it.
QByteArray padded(QByteArray table) {
    // The outer remainder keeps an aligned table as it is: 10 bytes gain 2 zeros, 8 bytes gain
    // none.
    table.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    return table;
}

quint32 checksum(const QByteArray& paddedTable) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < paddedTable.size(); i += 4)
        sum += qFromBigEndian<quint32>(paddedTable.constData() + i);
    return sum;
}

// An sfnt file from its tables: the header, the table directory in tag order, then the tables.
QByteArray sfnt(const std::map<FT_ULong, QByteArray>& tables) {
    const auto count = quint16(tables.size());
    quint16 searchRange = 1, entrySelector = 0;
    // Finds the largest power of two not above count: for 10 tables that is 8, with exponent 3, so
    // the header fields become 128, 3 and 32.
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    QByteArray out;
    append32(out, tables.contains(TTAG_CFF) ? TTAG_OTTO : 0x00010000);
    append16(out, count);
    append16(out, quint16(searchRange * 16));
    append16(out, entrySelector);
    append16(out, quint16((count - searchRange) * 16));
    quint32 offset = 12 + 16 * quint32(count);
    QByteArray body;
    for (const auto& [tag, table] : tables) {
        const QByteArray stored = padded(table);
        append32(out, quint32(tag));
        append32(out, checksum(stored));
        append32(out, offset);
        // The directory keeps the unpadded length, while the offsets advance by the padded one.
        append32(out, quint32(table.size()));
        offset += quint32(stored.size());
        body += stored;
    }
    return out + body;
}

} // namespace

QByteArray uncompressed(const QByteArray& file) {
    Library library;
    // Declared after library so that it is destroyed first; the face reads file's bytes in place,
    // without a copy.
    Face face;
    if (!library.handle ||
        FT_New_Memory_Face(library.handle, reinterpret_cast<const FT_Byte*>(file.constData()),
                           FT_Long(file.size()), 0, &face.handle))
        return file;
    FT_ULong count = 0;
    if (FT_Sfnt_Table_Info(face.handle, 0, nullptr, &count) || count == 0) return file;
    std::map<FT_ULong, QByteArray> tables;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_ULong tag = 0, length = 0;
        if (FT_Sfnt_Table_Info(face.handle, i, &tag, &length)) return file;
        QByteArray table(qsizetype(length), Qt::Uninitialized);
        if (FT_Load_Sfnt_Table(face.handle, tag, 0, reinterpret_cast<FT_Byte*>(table.data()), &length))
            return file;
        tables[tag] = table;
    }
    return sfnt(tables);
}

} // namespace FontData
