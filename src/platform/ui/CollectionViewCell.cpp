#include "CollectionViewCell.h"

#include <QPainter>
#include <QStyleOption>

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QAbstractButton(parent), reuseIdentifier_(reuseIdentifier) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Subviews draw the content; the cell itself draws only its style sheet backing.
void CollectionViewCell::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
