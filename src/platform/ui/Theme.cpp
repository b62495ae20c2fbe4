/*
 * Builds the interface font from families listed in order of preference, so a missing one falls
 * through to the next.
 */
#include "Theme.h"

#include <QFontDatabase>

namespace Theme {
QFont uiFont(double pointSize, bool bold) {
    QFont f(QStringList{"Poppins", "DejaVu Sans", "Sans Serif"});
    f.setPointSizeF(pointSize);
    f.setWeight(bold ? QFont::DemiBold : QFont::Medium);
    return f;
}
} // namespace Theme
