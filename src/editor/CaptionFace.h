#pragma once
// The face captions are typed and first shown in, and the system face standing in for it until
// it is registered.
#include <QFont>
#include <QString>

namespace CaptionFace {
inline const QString name = "Helvetica Neue";
inline constexpr double entrySize = 25;   // in the entry screen (and a new caption's stroke)
inline constexpr double captionSize = 30; // on the preview

inline QFont standIn(double pointSize) {
    QFont font;
    font.setPointSizeF(pointSize);
    return font;
}
} // namespace CaptionFace
