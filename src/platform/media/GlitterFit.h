#pragma once
// How a glitter picture covers a movie: drawn from the top left, scaled by the
// movie's height over the picture's when the picture is wider than tall, else
// by the widths; what reaches past the picture is cut off.
#include <QSizeF>

inline QSizeF glitterSize(QSizeF movie, QSizeF picture) {
    if (picture.isEmpty()) return {};
    const double scale = picture.width() > picture.height() ? movie.height() / picture.height()
                                                            : movie.width() / picture.width();
    return picture * scale;
}
