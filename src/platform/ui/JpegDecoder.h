#pragma once
// JPEG photos decoded with libjpeg straight at the smallest eighth of their
// size that still covers what is kept, as RGB32 and as stored (orientation not
// applied). Photos in printers' inks (CMYK, or YCCK, which libjpeg turns into
// CMYK) are converted to RGB: inverted when Adobe's marker is there (as
// Photoshop stores them), as they are otherwise. Null when the file cannot be
// decoded this way (damaged), so that a general decoder can take it.
#include <QByteArray>
#include <QImage>
#include <QSize>

// The whole picture, scaled to `target`.
QImage decodeJpeg(const QByteArray& jpeg, QSize target);
// The centred square alone, side × side (its own size when smaller): only the
// square's columns are transformed and the rows above it are skipped. The
// centred square of the turned picture is the same square turned.
QImage decodeJpegCentredSquare(const QByteArray& jpeg, int side);
