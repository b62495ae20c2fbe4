// Where the square goes for given faces: pure geometry.
#include "platform/faces/FaceSquare.h"

#include <gtest/gtest.h>

namespace {
// A face `side` fractions of the shorter side wide, its top left at (x, y) in pixels of `size`.
QRectF face(QSizeF size, double x, double y, double side) {
    // The side is measured on the shorter edge and then divided by width and height separately, so
    // the face is square in pixels but not in fractions. For 900 x 1200 and 0.2 it is 180 px: 0.2
    // wide and 0.15 high.
    const double s = side * std::min(size.width(), size.height());
    return {x / size.width(), y / size.height(), s / size.width(), s / size.height()};
}
} // namespace

TEST(FaceSquare, NoFaceOrASquarePhotoKeepsTheCentredSquare) {
    EXPECT_TRUE(FaceSquare::place({900, 1200}, {}).isEmpty());
    // In a square photo the square fills everything and has nowhere to go, so even a face in the
    // corner changes nothing.
    EXPECT_TRUE(FaceSquare::place({1000, 1000}, {face({1000, 1000}, 10, 10, 0.1)}).isEmpty());
    EXPECT_EQ(FaceSquare::focus({900, 1200}, {}), QPointF(0.5, 0.5));
}

TEST(FaceSquare, AFaceTheCentredSquareHoldsWithItsRoomKeepsIt) {
    const QSizeF size(900, 1200);
    // The face covers rows 550 to 640, far inside the centred square's 150 to 1050.
    EXPECT_TRUE(FaceSquare::place(size, {face(size, 400, 550, 0.1)}).isEmpty());
}

TEST(FaceSquare, AFaceAtTheTopMovesTheSquareUpWithRoomForTheHair) {
    const QSizeF size(900, 1200);
    const QRectF f = face(size, 300, 100, 0.2); // 180 px, from y = 100
    const QRectF square = FaceSquare::place(size, {f});
    ASSERT_FALSE(square.isEmpty());
    EXPECT_DOUBLE_EQ(square.x(), 0);
    EXPECT_DOUBLE_EQ(square.width(), 1);
    EXPECT_NEAR(square.height() * 1200, 900, 1e-9);
    // Room for the hair above the face: a third of its height.
    EXPECT_NEAR(square.y() * 1200, 100 - 0.35 * 180, 1e-9);
}

TEST(FaceSquare, AFaceAtTheRightOfAWidePhotoMovesTheSquareRight) {
    const QSizeF size(1600, 900);
    // The face spans columns 1400 to 1535, while the centred square ends at 1250.
    const QRectF f = face(size, 1400, 300, 0.15);
    const QRectF square = FaceSquare::place(size, {f});
    ASSERT_FALSE(square.isEmpty());
    // Only containment is asked here; the exact distance moved is pinned by the tests with a face
    // at the top and at the bottom.
    EXPECT_GE(square.right(), f.right());
    EXPECT_LE(square.left(), f.left());
    EXPECT_NEAR(square.width() * 1600, 900, 1e-9);
}

TEST(FaceSquare, MovesOnlyAsFarAsTheFacesNeed) {
    const QSizeF size(900, 1600);
    // Centred square: 350 … 1250. A face at 1300 … 1390 with its chin's room to 1435.
    const QRectF square = FaceSquare::place(size, {face(size, 400, 1300, 0.1)});
    // The room below the face is half its height: 1300 + 135 = 1435. The square moves down by 185
    // px, just enough to reach it.
    EXPECT_NEAR(square.bottom() * 1600, 1300 + 90 * 1.5, 1e-6);
}

TEST(FaceSquare, FacesThatCannotAllFitKeepTheLargestGroup) {
    const QSizeF size(900, 2000);
    // The faces cover rows 50 to 140, 300 to 390 and 1800 to 1890. A square of 900 px can hold the
    // first two but not the third with either of them.
    const std::vector<QRectF> faces = {face(size, 100, 50, 0.1), face(size, 500, 300, 0.1),
                                       face(size, 300, 1800, 0.1)};
    const QRectF square = FaceSquare::place(size, faces);
    EXPECT_LE(square.top(), faces[0].top());
    EXPECT_GE(square.bottom(), faces[1].bottom());
    EXPECT_LT(square.bottom(), faces[2].top());
    const QPointF focus = FaceSquare::focus(size, faces);
    // The focus is the middle of the kept group, not of all faces: (50 + 390) / 2 = 220 px, or
    // 0.11 of the height.
    EXPECT_NEAR(focus.y(), (faces[0].top() + faces[1].bottom()) / 2, 1e-9);
}

TEST(FaceSquare, OfGroupsOfOneTheLargerFaceWins) {
    const QSizeF size(2400, 900);
    // Faces of 90 px and 270 px, too far apart for one 900 px square. Each group has one face, so
    // the count cannot decide and the size must.
    const std::vector<QRectF> small = {face(size, 50, 300, 0.1)}, large = {face(size, 2100, 300, 0.3)};
    const QRectF square = FaceSquare::place(size, {small[0], large[0]});
    EXPECT_GE(square.right(), large[0].right());
    // The smaller face is left out entirely, not cut by the square's edge.
    EXPECT_GT(square.left(), small[0].right());
}
