/*
 * Stores the image name and the selected flag as dynamic properties of the button, so they last
 * exactly as long as it does.
 */
#include "ButtonState.h"

#include "platform/foundation/Bundle.h"

#include <QVariant>

namespace ButtonState {
void setImage(QAbstractButton* button, const QString& name) {
    button->setProperty("wishreelImage", name);
    QImage image = Bundle::imageNamed(name);
    button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

QString imageName(const QAbstractButton* button) {
    return button->property("wishreelImage").toString();
}

bool isSelected(const QAbstractButton* button) {
    // A flag that was never set reads as false.
    return button->property("wishreelSelected").toBool();
}

void setSelected(QAbstractButton* button, bool selected) {
    button->setProperty("wishreelSelected", selected);
}
} // namespace ButtonState
