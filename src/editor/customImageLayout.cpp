/*
 * Derives the side of a square item from the collection's current width: 3 columns in 302 points
 * give 100.
 */
#include "customImageLayout.h"

#include "platform/ui/CollectionView.h"

customImageLayout::customImageLayout() {
    minimumInteritemSpacing = 5;
    minimumLineSpacing = 5;
    scrollDirection = Vertical;
}

QSizeF customImageLayout::itemSize() const {
    Q_ASSERT(collectionView());
    const double side = (collectionView()->width() - (numberOfColumns - 1)) / numberOfColumns;
    return QSizeF(side, side);
}
