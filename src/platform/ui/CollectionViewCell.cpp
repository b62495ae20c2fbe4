#include "CollectionViewCell.h"

#include "KeyboardChoice.h"

#include <QPainter>
#include <QStyleOption>

namespace {
constexpr double focusRingRadius = 6;
}

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QAbstractButton(parent), reuseIdentifier_(reuseIdentifier) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Subviews draw the content; the cell itself draws only its style sheet backing
// and, while it has the keyboard's focus, the focus ring.
void CollectionViewCell::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (hasFocus()) KeyboardChoice::drawFocusRing(painter, rect(), focusRingRadius);
}
