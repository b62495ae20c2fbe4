/*
 * Creates a row's picture and label on demand and places them by hand. Creating either one, or
 * resizing the cell, runs the same layout, which copes with a missing part.
 */
#include "TableViewCell.h"

#include <QFontMetricsF>

QLabel* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = new QLabel(this);
        textLabel_->show();
        layoutContent();
    }
    return textLabel_;
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = new ImageView(this);
        imageView_->setContentMode(ImageView::AspectFit);
        imageView_->show();
        layoutContent();
    }
    return imageView_;
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    layoutContent();
}

void TableViewCell::layoutContent() {
    constexpr int margin = 16;
    int textStart = margin;
    if (imageView_) {
        // Leaves 12 above and below: a 44 high row gives a side of 20, and the text then starts at
        // 16 + 20 + 16 = 52.
        const int side = std::max(0, height() - 24);
        imageView_->setGeometry(margin, (height() - side) / 2, side, side);
        textStart = margin + side + margin;
    }
    if (!textLabel_) return;
    textLabel_->setGeometry(textStart, 0, std::max(0, width() - textStart - margin), height());
    if (!adjustsFontSizeToFitWidth) return;
    QFont font = textLabel_->font();
    // Remembered once, so each layout measures from the full size and the text can grow back when
    // the cell widens.
    if (fullPointSize_ <= 0) fullPointSize_ = font.pointSizeF();
    font.setPointSizeF(fullPointSize_);
    const double wide = QFontMetricsF(font).horizontalAdvance(textLabel_->text());
    // At 16 points, text 160 wide in a label of 100 gets 10 points; at 400 wide the floor of 8
    // applies.
    if (wide > textLabel_->width() && wide > 0)
        font.setPointSizeF(std::max(fullPointSize_ / 2, fullPointSize_ * textLabel_->width() / wide));
    textLabel_->setFont(font);
}
