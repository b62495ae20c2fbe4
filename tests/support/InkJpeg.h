#pragma once
// JPEGs in printers' inks (cyan, magenta, yellow, black), as scanners and print
// layouts save them, written with libjpeg from an RGB picture.
#include <QImage>
#include <QString>

namespace inkjpeg {

enum class Style {
    // Adobe's APP14 marker and the inks stored inverted (0 is full ink), as Photoshop writes them.
    AdobeCmyk,
    // The same, stored as YCCK (the inks' first three turned into luma and chroma).
    AdobeYcck,
    // No Adobe marker: the inks stored as they are (255 is full ink).
    PlainCmyk,
};

// Writes `picture` to `path` in the style; false when it cannot be written.
bool write(const QString& path, const QImage& picture, Style style);

// A width × height picture whose left half is red and right half blue, the
// colours that come out swapped or inverted when inks are misread.
QImage redAndBlueHalves(int width, int height);
// Whether `picture` (any size) shows redAndBlueHalves within a tolerance, checked
// at a quarter and three quarters across, halfway down.
bool showsRedAndBlueHalves(const QImage& picture);

} // namespace inkjpeg
