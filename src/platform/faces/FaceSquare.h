#pragma once
// Where the square of a photo goes so that its faces stay in the picture: the
// square spans the photo's shorter side and slides along the longer one, to
// hold every face (or, when they cannot all fit, the largest group that can),
// with room for hair and chin when there is, and as near the centre as that
// allows. Pure geometry: fractions in, fractions out.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace FaceSquare {
// The square of a photo of `size` (upright) holding `faces` (fractions of the upright photo),
// in fractions of the photo; empty when there is no face or the square is the centred one (the
// renderer's own centred square is then used, exactly as without faces).
QRectF place(QSizeF size, const std::vector<QRectF>& faces);

// The faces' focus: the centre of the faces the square holds (fractions of the photo), or the
// photo's centre when there is none. The motion drifts toward it.
QPointF focus(QSizeF size, const std::vector<QRectF>& faces);
} // namespace FaceSquare
