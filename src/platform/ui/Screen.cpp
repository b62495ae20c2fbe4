/*
 * Gives the screen's size and scale; the size is worked out from the environment on the first call
 * and kept until the program ends.
 */
#include "Screen.h"

#include <QStringList>

namespace Screen {
QSizeF bounds() {
    static const QSizeF size = [] {
        const QStringList parts = qEnvironmentVariable("WISHREEL_SCREEN").split('x');
        if (parts.size() == 2) {
            bool okW = false, okH = false;
            double w = parts[0].toDouble(&okW), h = parts[1].toDouble(&okH);
            // Both numbers must parse and lie in range: "100x844" is too narrow, so the default is
            // used.
            if (okW && okH && w >= 200 && h >= 400 && w <= 2000 && h <= 4000) return QSizeF(w, h);
        }
        return QSizeF(390, 844);
    }();
    return size;
}

double scale() {
    return 3.0;
}
} // namespace Screen
