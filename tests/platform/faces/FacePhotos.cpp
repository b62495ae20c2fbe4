/*
 * Paints the test photos in memory. Photos with faces are copies of one portrait laid on a
 * gradient canvas by the rectangles of the table, and photos without faces are plain shapes on the
 * same kind of canvas. The expected place of a face is computed from the same rectangles that are
 * drawn, so tests can judge a detector without asking one. Colours and shapes follow from the
 * arguments alone, through a seed.
 */
#include "FacePhotos.h"

#include <QPainter>
#include <QRandomGenerator>

namespace facephotos {
namespace {

// Read from disk on the first call and shared by all later ones.
const QImage& portrait() {
    static const QImage picture(WISHREEL_FACE_PHOTOS "/astronaut.jpg");
    return picture;
}

// Where the face lies in the portrait (measured on it), in fractions of its side.
constexpr QRectF faceInPortrait(0.34, 0.13, 0.2, 0.24);

// Covers the whole canvas, which matters because a new QImage of a given size starts with
// undefined pixels. The two hues lie 120 degrees apart: seed 1 gives 47 and 167.
void background(QImage& canvas, int seed) {
    QPainter painter(&canvas);
    QLinearGradient sky(0, 0, canvas.width() * 0.3, canvas.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 60, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 120) % 360, 90, 120));
    painter.fillRect(canvas.rect(), sky);
}

} // namespace

const std::vector<Photo>& table() {
    // The rectangles place the whole portrait, not the face, and may leave the canvas while the
    // face stays in it. In the third photo the portrait covers rows 834 to 1194 of 1024, but its
    // face only about 881 to 967.
    static const std::vector<Photo> photos = {
        {"portrait 3:4, face at the top left", {900, 1200}, {{{-40, -30, 460, 460}}}},
        {"portrait 3:4, face at the top right", {900, 1200}, {{{480, 10, 420, 420}, true}}},
        {"portrait 3:4, face at the bottom", {768, 1024}, {{{200, 1024 - 190, 360, 360}}}},
        {"portrait 9:16, face at the top", {720, 1280}, {{{150, -20, 400, 400}}}},
        {"portrait 3:4, two faces at the top",
         {900, 1200},
         {{{0, 0, 400, 400}}, {{480, 20, 400, 400}, true}}},
        {"landscape 4:3, face at the left", {1200, 900}, {{{-80, 200, 450, 450}}}},
        {"landscape 4:3, face at the right", {1440, 1080}, {{{1440 - 380, 300, 520, 520}, true}}},
        {"landscape 16:9, face at the right", {1280, 720}, {{{1280 - 420, 120, 520, 520}, true}}},
    };
    return photos;
}

QImage draw(const Photo& photo) {
    QImage canvas(photo.canvas, QImage::Format_RGB32);
    // The number of people is part of the seed, so photos of equal width but with one and two
    // faces differ in colour: 901 and 902.
    background(canvas, int(photo.canvas.width() + photo.people.size()));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Person& person : photo.people)
        painter.drawImage(person.where, person.mirrored ? portrait().mirrored(true, false) : portrait());
    return canvas;
}

QRectF faceOf(const Photo& photo, const Person& person) {
    QRectF face = faceInPortrait;
    // Mirroring swaps the distances to the left and right edges: a face from 0.34 to 0.54 now runs
    // from 0.46 to 0.66, with its width kept.
    if (person.mirrored) face.moveLeft(1 - face.right());
    const QRectF& w = person.where;
    // Goes from fractions of the portrait to canvas pixels, then to fractions of the canvas. In
    // the first photo the left edge is (-40 + 0.34 x 460) / 900, about 0.129.
    return {(w.x() + face.x() * w.width()) / photo.canvas.width(),
            (w.y() + face.y() * w.height()) / photo.canvas.height(),
            face.width() * w.width() / photo.canvas.width(),
            face.height() * w.height() / photo.canvas.height()};
}

QImage withoutFaces(QSize size, int seed) {
    QImage canvas(size, QImage::Format_RGB32);
    background(canvas, seed);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // A generator of its own, seeded by the argument, so the shapes do not depend on other users
    // of random numbers.
    QRandomGenerator random{quint32(seed)};
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120, 80 + random.bounded(150)));
        painter.setPen(Qt::NoPen);
        // Sides run from 40 to 339 px and the corner may lie anywhere in the canvas, so shapes can
        // be clipped at the right and bottom.
        const QRectF shape(random.bounded(size.width()), random.bounded(size.height()),
                           40 + random.bounded(300), 40 + random.bounded(300));
        if (i % 2)
            painter.drawEllipse(shape);
        else
            painter.drawRect(shape);
    }
    return canvas;
}

} // namespace facephotos
