// Faces found in photos through the real loading path (the reduced decode), and the square that
// keeps them: on a table of portrait and landscape photos with faces near an edge every face lies
// inside the square, where the centred square cuts at least one; photos without faces keep the
// centred square exactly.
#include "platform/faces/FaceFinder.h"
#include "FacePhotos.h"
#include "platform/faces/FaceSquare.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PhotoLoader.h"

#include <QTemporaryDir>
#include <QTransform>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The square as fractions of the width and height, the form in which the faces and FaceSquare's
// result are given. For 900 x 1200 the side is 900, which gives x 0, y 0.125, width 1 and height
// 0.75.
QRectF centredSquare(QSizeF size) {
    const double side = std::min(size.width(), size.height());
    return {(size.width() - side) / 2 / size.width(), (size.height() - side) / 2 / size.height(),
            side / size.width(), side / size.height()};
}

// The slack absorbs rounding in the fractions, so a face that touches the square's edge counts as
// inside.
bool inside(const QRectF& face, const QRectF& square) {
    constexpr double slack = 1e-9;
    return face.left() >= square.left() - slack && face.top() >= square.top() - slack &&
           face.right() <= square.right() + slack && face.bottom() <= square.bottom() + slack;
}

QString text(const QRectF& r) {
    return QString("(%1, %2 %3 x %4)")
        .arg(r.x(), 0, 'f', 3)
        .arg(r.y(), 0, 'f', 3)
        .arg(r.width(), 0, 'f', 3)
        .arg(r.height(), 0, 'f', 3);
}

// Filled by the log sink below, whose lambda captures nothing and so can only reach a variable
// with static storage.
QStringList logged;

} // namespace

TEST(FaceFinder, EveryFaceOfTheTableLiesInsideItsSquareWhereTheCentredSquareCutsOne) {
    QTemporaryDir dir;
    QStringList paths;
    for (size_t i = 0; i < facephotos::table().size(); ++i) {
        paths << dir.filePath(QString("photo%1.jpg").arg(i));
        ASSERT_TRUE(facephotos::draw(facephotos::table()[i]).save(paths.last(), "JPEG", 90));
    }
    const Result<QList<Image>> photos = PhotoLoader::loadWithFaces(paths);
    ASSERT_TRUE(photos) << photos.error().toStdString();
    for (size_t i = 0; i < facephotos::table().size(); ++i) {
        const facephotos::Photo& photo = facephotos::table()[i];
        // The loaded photos are matched to the table by position, so they must come back in the
        // order of the paths.
        const Image& loaded = (*photos)[qsizetype(i)];
        SCOPED_TRACE(photo.name);
        // Absent faces mean that the analysis failed, while an empty list means that it ran and
        // found none. Only the first is refused here; the count below settles the rest.
        ASSERT_TRUE(loaded.faces.has_value());
        const std::vector<QRectF>& faces = *loaded.faces;
        // A missed face and a false find both fail here, before the geometry is judged on the
        // wrong faces.
        ASSERT_EQ(faces.size(), photo.people.size());
        // The size of the decoded bitmap, which may be smaller than the drawn canvas. The faces
        // are fractions, so they hold for either.
        const QSizeF size = loaded.bitmap.size();
        const QRectF square = FaceSquare::place(size, faces);
        for (const QRectF& face : faces)
            std::printf("%-40s face %s square %s\n", photo.name, qPrintable(text(face)),
                        qPrintable(text(square)));
        // An empty rectangle is how place() says that the centred square stays. The checks below
        // need a real square, so the test stops here without one.
        ASSERT_FALSE(square.isEmpty()) << "the centred square was kept";
        // Width and height are fractions of different sides, so they are equal only after being
        // turned back into pixels.
        EXPECT_NEAR(square.width() * size.width(), square.height() * size.height(), 1e-6) << "not a square";
        // One cut face is enough, whether it is a box from the detector or a face known from the
        // drawing.
        bool centreCuts = false;
        for (const QRectF& face : faces) {
            EXPECT_TRUE(inside(face, square))
                << text(face).toStdString() << " outside " << text(square).toStdString();
            centreCuts = centreCuts || !inside(face, centredSquare(size));
        }
        // The detector's boxes alone would only show that the square agrees with the detector. The
        // drawn positions are known without it, so a box that is too small or misplaced shows up
        // here.
        for (const facephotos::Person& person : photo.people) {
            const QRectF face = facephotos::faceOf(photo, person);
            EXPECT_TRUE(inside(face, square)) << "the drawn face " << text(face).toStdString();
            centreCuts = centreCuts || !inside(face, centredSquare(size));
        }
        // Checks the table itself: a photo whose centred square already held every face would
        // prove nothing about moving the square.
        EXPECT_TRUE(centreCuts) << "the centred square would hold every face too";
    }
}

TEST(FaceFinder, PhotosWithoutFacesKeepTheCentredSquareExactly) {
    QTemporaryDir dir;
    QStringList paths;
    // Tall, wide and square canvases. Each gets its own seed, 1 to 4, and so its own colours and
    // shapes.
    const QSize sizes[] = {{900, 1200}, {1200, 900}, {720, 1280}, {1000, 1000}};
    for (int i = 0; i < 4; ++i) {
        paths << dir.filePath(QString("plain%1.jpg").arg(i));
        ASSERT_TRUE(facephotos::withoutFaces(sizes[i], i + 1).save(paths.last(), "JPEG", 90));
    }
    const Result<QList<Image>> photos = PhotoLoader::loadWithFaces(paths);
    ASSERT_TRUE(photos) << photos.error().toStdString();
    for (const Image& photo : *photos) {
        // The list must be present and empty: the analysis ran and found nothing.
        ASSERT_TRUE(photo.faces.has_value());
        EXPECT_TRUE(photo.faces->empty());
        EXPECT_TRUE(FaceSquare::place(photo.bitmap.size(), *photo.faces).isEmpty());
        EXPECT_EQ(FaceSquare::focus(photo.bitmap.size(), *photo.faces), QPointF(0.5, 0.5));
    }
}

TEST(FaceFinder, FindsTheFacesOfTheUprightPhotoWhateverItsOrientationFlag) {
    const facephotos::Photo& photo = facephotos::table().front();
    const QImage upright = facephotos::draw(photo);
    const Result<std::vector<QRectF>> expected = FaceFinder::find(upright);
    ASSERT_TRUE(expected);
    // The first photo of the table holds one person, so one box can be compared with one box
    // below.
    ASSERT_EQ(expected->size(), 1u);
    // Stored turned a quarter the other way, with the flag that turns it back.
    Image stored{upright.transformed(QTransform().rotate(-90)), QImageIOHandler::TransformationRotate90, {}};
    FaceFinder::analyse(stored, "turned");
    ASSERT_TRUE(stored.faces.has_value());
    ASSERT_EQ(stored.faces->size(), 1u);
    const QRectF found = stored.faces->front(), wanted = expected->front();
    // The centres are fractions of the upright picture, so 0.03 is 27 px across and 36 px down on
    // 900 x 1200. The drawn face centres near (0.18, 0.07); in the stored, turned pixels that
    // point is near (0.07, 0.82), so a box left in stored coordinates fails by far.
    EXPECT_NEAR(found.center().x(), wanted.center().x(), 0.03);
    EXPECT_NEAR(found.center().y(), wanted.center().y(), 0.03);
}

TEST(FaceFinder, APhotoThatCannotBeAnalysedHasNoFacesAndALogLine) {
    logged.clear();
    Log::setSink([](const QString& line) { logged << line; });
    // Set before the call so that the detector looks for a file that does not exist, and unset
    // right after it, as the variable belongs to the whole process and the last call needs the
    // usual file.
    qputenv("WISHREEL_FACE_CASCADE", "/nowhere/cascade.xml");
    Image photo{facephotos::draw(facephotos::table().front()), QImageIOHandler::TransformationNone, {}};
    FaceFinder::analyse(photo, "first.jpg");
    qunsetenv("WISHREEL_FACE_CASCADE");
    // The sink is removed before the first check, because a failed ASSERT leaves the test at once
    // and would keep it installed for later tests.
    Log::setSink(nullptr);
    EXPECT_FALSE(photo.faces.has_value());
    // One failure gives one line, which names both the photo and the file that could not be used.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("first.jpg")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("/nowhere/cascade.xml")) << logged[0].toStdString();
    // The detector works again once its file is there.
    FaceFinder::analyse(photo, "first.jpg");
    // The same Image is analysed again, so a failed attempt must neither be remembered by the
    // detector nor block the photo.
    EXPECT_TRUE(photo.faces.has_value());
}

TEST(FaceFinder, AnEmptyPictureIsRefused) {
    // A null image gives a failed result and not an empty list, which would mean a picture without
    // faces.
    EXPECT_FALSE(FaceFinder::find(QImage()));
}
