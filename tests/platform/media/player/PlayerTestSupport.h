#pragma once
// Shared by the player tests: fixture movies in a temporary folder and reading
// colours off rendered pictures.
#include "MediaFixtures.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

inline bool isNear(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colour half and the frame-counting grey half of a fixture picture.
inline QColor leftColour(const QImage& image) {
    return image.pixelColor(image.width() / 4, image.height() / 2);
}
inline int frameGrey(const QImage& image) {
    return image.pixelColor(image.width() * 3 / 4, image.height() / 2).green();
}

// The fixture movies every player test uses, written once per run.
struct Fixtures {
    QTemporaryDir folder;
    QString redGreen = folder.filePath("red-green.mp4");
    QString blueYellow = folder.filePath("blue-yellow.mp4");
    QString notAMovie = folder.filePath("notes.mp4");
    QString missingMovie = folder.filePath("never-written.mp4");

    Fixtures();
    static Fixtures& shared();
};
