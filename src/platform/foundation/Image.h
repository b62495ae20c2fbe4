#pragma once
// A picture with its orientation flag, as photos arrive from the library: the
// bitmap is stored as the camera wrote it and `orientation` says how to turn
// it for display. `pixelSize` is the size in the source's pixels; the bitmap
// held in memory may be smaller (large photos are kept at most
// maxHeldSide × maxHeldSide).
#include <QImage>
#include <QImageIOHandler>
#include <QRectF>
#include <QSize>
#include <optional>
#include <vector>

struct Image {
    static constexpr int maxHeldSide = 1080; // the movies' side

    QImage bitmap;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    QSize pixelSize;
    // The faces found in the photo when it was loaded, in fractions of the upright photo's width
    // and height; none: not looked for (or it could not be analysed).
    std::optional<std::vector<QRectF>> faces = std::nullopt;

    bool isNull() const { return bitmap.isNull(); }
    // The bitmap turned upright as the viewer should see it.
    QImage orientedBitmap() const;
};

// Cuts the centred square out of the image in its own pixel coordinates
// (orientation not applied), keeping the orientation flag. The cut keeps the
// source's pixel size; its bitmap is reduced to at most maxHeldSide.
// A null image gives a null image. The faces stay with the whole photo (none kept).
Image centredSquare(const Image& image);
