#pragma once
// A vertical grid of square items, `numberOfColumns` across. The side follows
// the collection's current width, one point taken per gap between columns;
// setting an item size has no effect.
#include "platform/ui/CollectionViewFlowLayout.h"

class customImageLayout : public CollectionViewFlowLayout {
  public:
    customImageLayout();

    double numberOfColumns = 3;

    // Needs the layout to be attached to a collection view.
    QSizeF itemSize() const override;
    void setItemSize(QSizeF) override {}
};
