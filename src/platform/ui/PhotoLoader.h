#pragma once
// Reads a photo file into an Image: JPEG (EXIF orientation kept as the
// orientation flag, not applied), PNG, WebP, HEIC, GIF (first frame), BMP, TIFF.
// Pictures larger than maxMegapixels are refused before any decoding.
#include "Image.h"

#include <QString>
#include <optional>

namespace PhotoLoader {
constexpr double maxMegapixels = 100.0;

struct Result {
    std::optional<Image> image;
    QString error; // set when there is no image
};

Result load(const QString& path);
bool looksLikePhoto(const QString& path); // by file name extension
} // namespace PhotoLoader
