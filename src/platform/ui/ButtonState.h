#pragma once
// Button state the screens rely on beyond what Qt keeps: the named bundle
// image shown for the normal state, and a "selected" flag that only code flips.
#include <QAbstractButton>
#include <QString>

namespace ButtonState {
// Shows the bundle image `name` on the button (nothing when it is missing) and remembers the name.
void setImage(QAbstractButton* button, const QString& name);
QString imageName(const QAbstractButton* button);
bool isSelected(const QAbstractButton* button);
void setSelected(QAbstractButton* button, bool selected);
} // namespace ButtonState
