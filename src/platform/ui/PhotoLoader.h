#pragma once
// Reads a photo file into an Image: JPEG (EXIF orientation kept as the
// orientation flag, not applied), PNG, WebP, HEIC, GIF (first frame), BMP, TIFF.
// Pictures larger than maxMegapixels are refused before any decoding. A large
// photo is decoded no larger than its centred square needs (the bitmap then
// covers the centred square at maxHeldSide; `pixelSize` stays the source's).
// Decodes take their memory from the DecodeBudget.
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace PhotoLoader {
constexpr double maxMegapixels = 100.0;

// Process-wide decoder settings; called once at start-up, before any photo is read.
void setUpDecoders();

// The photo, or why it cannot be read.
Result<Image> load(const QString& path);
// The photos' centred squares (as the editor holds them), decoded on every core at once (a
// JPEG decodes its square alone); the first photo that cannot be read fails the whole list,
// naming its path.
Result<QList<Image>> loadSquares(const QStringList& paths);
// The whole photos (as the editor holds them), decoded on every core at once, each with its
// faces found (FaceFinder::analyse: a photo that cannot be analysed has none, and a log line);
// the first photo that cannot be read fails the whole list, naming its path.
Result<QList<Image>> loadWithFaces(const QStringList& paths);
// A small picture for a grid: turned upright, covering side × side; null when it cannot be read.
QImage thumbnail(const QString& path, int side);
bool looksLikePhoto(const QString& path); // by file name extension
// The name patterns of the photos looksLikePhoto accepts ("*.jpg", …), for file dialogs.
QStringList photoNamePatterns();
} // namespace PhotoLoader
