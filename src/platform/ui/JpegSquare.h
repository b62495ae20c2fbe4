#pragma once
// The centred square of a JPEG, decoded straight from the file at the smallest
// eighth of the picture's size whose square still covers `side`: only the
// square's columns are transformed and the rows above it are skipped. The
// square comes back side × side (its own size when smaller), RGB32, as stored
// (orientation not applied: the centred square of the turned picture is the
// same square turned). Null when the file cannot be decoded this way (damaged,
// CMYK), so that the general decoder can take it.
#include <QByteArray>
#include <QImage>

QImage decodeJpegCentredSquare(const QByteArray& jpeg, int side);
