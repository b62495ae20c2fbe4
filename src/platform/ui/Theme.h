#pragma once
// The app's visual language, shared by every screen.
#include <QColor>
#include <QFont>
#include <QString>

namespace Theme {
inline QColor highlight() {
    return QColor(84, 37, 222);
}
inline QColor ink() {
    return QColor(24, 20, 38);
}
inline QColor card() {
    return QColor(255, 255, 255);
}
inline QColor scrim() {
    return QColor(10, 6, 24, 140);
}
constexpr int cornerRadius = 14;
// The UI font at a point size; "Poppins-Medium" where the bundle has it.
QFont uiFont(double pointSize, bool bold = false);
} // namespace Theme
