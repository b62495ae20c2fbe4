/*
 * Turns stored bitmaps upright and cuts centred squares. Neither function changes its input, and
 * the cut works on the unturned bitmap, so its result still needs orientedBitmap() for display.
 */
#include "Image.h"

#include <QTransform>
#include <algorithm>

QImage Image::orientedBitmap() const {
    if (bitmap.isNull() || orientation == QImageIOHandler::TransformationNone) return bitmap;
    // Mirror and flip first, then the quarter turn (270° is all three at once).
    if (orientation == QImageIOHandler::TransformationRotate270)
        return bitmap.transformed(QTransform().rotate(270));
    QImage turned = bitmap.mirrored(orientation & QImageIOHandler::TransformationMirror,
                                    orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90)
        turned = turned.transformed(QTransform().rotate(90));
    return turned;
}

Image centredSquare(const Image& image) {
    if (image.isNull()) return {};
    // Without a valid source size the bitmap's own size stands in, which makes both scales 1.
    const QSize source = image.pixelSize.isValid() ? image.pixelSize : image.bitmap.size();
    const int w = source.width(), h = source.height();
    const int side = h < w ? h : w;
    // Where the cut lies in the source's pixels, mapped onto the held bitmap.
    const double sx = double(image.bitmap.width()) / w, sy = double(image.bitmap.height()) / h;
    // A 4000 × 3000 source held as 1080 × 810 has side 3000 and scale 0.27, so the cut starts at x
    // = 135 and spans 810 × 810.
    const QRect cut(qRound((w - side) * 0.5 * sx), qRound((h - side) * 0.5 * sy), qRound(side * sx),
                    qRound(side * sy));
    QImage square = cut == image.bitmap.rect() ? image.bitmap : image.bitmap.copy(cut);
    // Each side is capped separately; smaller squares are never enlarged.
    if (square.width() > Image::maxHeldSide || square.height() > Image::maxHeldSide)
        square = square.scaled(std::min(square.width(), Image::maxHeldSide),
                               std::min(square.height(), Image::maxHeldSide), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return Image{square, image.orientation, QSize(side, side)};
}
