#include "platform/foundation/Image.h"

#include <gtest/gtest.h>

namespace {
// A picture whose pixel (x, y) encodes x in red and y in green (both mod 256).
QImage coordinates(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return img;
}
} // namespace

TEST(CentredSquare, CutsTheMiddleInSourcePixels) {
    struct Case {
        QSize source;
        QPoint origin;
        int side;
    } cases[] = {{{400, 300}, {50, 0}, 300},
                 {{300, 400}, {0, 50}, 300},
                 {{256, 256}, {0, 0}, 256},
                 {{7, 3}, {2, 0}, 3}};
    for (const auto& c : cases) {
        Image source{coordinates(c.source.width(), c.source.height()),
                     QImageIOHandler::TransformationRotate90, c.source};
        Image square = centredSquare(source);
        EXPECT_EQ(square.pixelSize, QSize(c.side, c.side));
        EXPECT_EQ(square.bitmap.size(), QSize(c.side, c.side));
        EXPECT_EQ(square.orientation, QImageIOHandler::TransformationRotate90)
            << "orientation is kept, not applied";
        EXPECT_EQ(square.bitmap.pixel(0, 0), qRgb(c.origin.x(), c.origin.y(), 0));
    }
}

TEST(CentredSquare, CameraPhotoKeepsItsSizeButHoldsBoundedPixels) {
    Image photo{QImage(4000, 3000, QImage::Format_RGB32), QImageIOHandler::TransformationNone, {4000, 3000}};
    photo.bitmap.fill(Qt::black);
    // A white column at x = 500 is the left edge of the cut.
    for (int y = 0; y < 3000; ++y)
        photo.bitmap.setPixel(500, y, qRgb(255, 255, 255));
    Image square = centredSquare(photo);
    EXPECT_EQ(square.pixelSize, QSize(3000, 3000));
    EXPECT_EQ(square.bitmap.size(), QSize(Image::maxHeldSide, Image::maxHeldSide));
    // The edge column, averaged into the first held column with its share of the scale.
    EXPECT_GT(qRed(square.bitmap.pixel(0, 1000)), 255 * Image::maxHeldSide / 3000 / 2);
    EXPECT_EQ(qRed(square.bitmap.pixel(10, 1000)), 0);
    EXPECT_TRUE(centredSquare(Image{}).isNull());
}

TEST(Image, OrientedBitmapTurnsUpright) {
    QImage wide = coordinates(4, 2);
    Image rotated{wide, QImageIOHandler::TransformationRotate90, wide.size()};
    EXPECT_EQ(rotated.orientedBitmap().size(), QSize(2, 4));
    // A clockwise quarter turn puts the bottom-left pixel at the top left.
    EXPECT_EQ(rotated.orientedBitmap().pixel(0, 0), wide.pixel(0, 1));
    Image mirrored{wide, QImageIOHandler::TransformationMirror, wide.size()};
    EXPECT_EQ(mirrored.orientedBitmap().pixel(0, 0), wide.pixel(3, 0));
}
