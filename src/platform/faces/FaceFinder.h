#pragma once
// Finds the faces in a photo with OpenCV's frontal face detector (the Haar cascade
// haarcascade_frontalface_alt2 of opencv-data, nothing downloaded: of the package's
// frontal cascades it found the most faces of the test photos, and no false one). It looks at a small grey
// copy of the upright picture (the long side at most detectionSide pixels), so
// one photo takes tens of milliseconds; call it off the GUI thread. Safe to call
// from several threads at once (each thread keeps its own detector).
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"

#include <QImage>
#include <QRectF>
#include <vector>

namespace FaceFinder {
// The long side of the picture the detector looks at.
constexpr int detectionSide = 480;

// The faces' boxes in fractions of the upright picture's width and height (0,0 top left), in
// no particular order; empty when there is none. Fails when the picture is empty or the detector
// cannot be read or run.
Result<std::vector<QRectF>> find(const QImage& upright);

// Sets `photo.faces` from its upright bitmap. A photo that cannot be analysed gets no faces (it
// is shown by its centre) and a line on the log naming `name` and the reason.
void analyse(Image& photo, const QString& name);

// The cascade file used; WISHREEL_FACE_CASCADE overrides it (tests name a broken one).
QString cascadePath();
} // namespace FaceFinder
