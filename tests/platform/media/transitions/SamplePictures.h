#pragma once

#include <QImage>

// Two photo-like test pictures (RGBA8888, square) for looking at and timing the transitions:
// a seaside landscape and a birthday table.
namespace transitions::samples {

QImage seaside(int size);
QImage birthdayTable(int size);

} // namespace transitions::samples
