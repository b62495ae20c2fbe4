#pragma once
// Test photos with faces: a freely licensed portrait (tests/platform/faces/photos/astronaut.jpg,
// Eileen Collins, NASA, public domain, from Debian's python3-skimage; see resources/CREDITS.md)
// laid off-centre in tall and wide canvases, so that a centred square cuts the face; and
// canvases with no face at all. Shared by the face tests and the face benchmark.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace facephotos {

struct Person {
    QRectF where;          // the portrait's square in the canvas, in pixels (may reach outside it)
    bool mirrored = false; // turned left to right
};

struct Photo {
    const char* name;
    QSize canvas;
    std::vector<Person> people;
};

// Portrait and landscape photos, each with its faces near an edge.
const std::vector<Photo>& table();
// The photo drawn (RGB32).
QImage draw(const Photo& photo);
// A person's face in the canvas, in fractions of the canvas (forehead to chin, ear to ear).
QRectF faceOf(const Photo& photo, const Person& person);
// A canvas of `size` with no face: soft gradients and shapes, different for each `seed`.
QImage withoutFaces(QSize size, int seed);

} // namespace facephotos
