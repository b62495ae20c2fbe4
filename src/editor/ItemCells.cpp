/*
 * Builds the cells' subviews once in their constructors and lays them out again from the cell's
 * current size at each resize.
 */
#include "ItemCells.h"

#include "platform/ui/Theme.h"

MainBtnsCell::MainBtnsCell(QWidget* parent) : CollectionViewCell(cellIdentifier, parent) {
    btnImageView = new ImageView(this);
    btnImageView->setContentMode(ImageView::AspectFit);
    btnImageView->setContrastBacking(true, 12);
    btnTextLbl = new QLabel(this);
    btnTextLbl->setAlignment(Qt::AlignCenter);
    btnTextLbl->setFont(Theme::uiFont(7.5));
}

void MainBtnsCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int icon = 40;
    // In a cell of 72 × 65 the icon sits at x (72 - 40) / 2 = 16 and ends at y 43; the title
    // starts at 47 and keeps 18 points.
    btnImageView->setGeometry((width() - icon) / 2, 3, icon, icon);
    btnTextLbl->setGeometry(0, icon + 7, width(), height() - icon - 7);
}

StickerCell::StickerCell(QWidget* parent) : CollectionViewCell(cellIdentifier, parent) {
    stickerImageView = new ImageView(this);
    stickerImageView->setContentMode(ImageView::AspectFit);
}

void StickerCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    stickerImageView->setGeometry(rect().adjusted(4, 4, -4, -4));
}

MusicCatCell::MusicCatCell(Style style, QWidget* parent) : TableViewCell(style, cellIdentifier, parent) {
    catImageView = new ImageView(this);
    catImageView->setContentMode(ImageView::AspectFill);
}

void MusicCatCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // The 7 points above and below add up to 14 between neighbouring tiles, the same as the side
    // margins.
    catImageView->setGeometry(rect().adjusted(14, 7, -14, -7));
}
