#pragma once
// Places a collection's items in lines: along the cross axis of the scroll
// direction until a line is full, then the next line further along the scroll
// axis. Full lines spread their items evenly; the last keeps the minimum spacing.
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class CollectionView;

class CollectionViewFlowLayout {
  public:
    enum ScrollDirection { Vertical = 0, Horizontal = 1 };

    virtual ~CollectionViewFlowLayout() = default;

    virtual QSizeF itemSize() const { return itemSize_; }
    virtual void setItemSize(QSizeF size) { itemSize_ = size; }
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    ScrollDirection scrollDirection = Vertical;

    CollectionView* collectionView() const { return collectionView_; }

    // Item frames for the given sizes inside `bounds`, and the content size they need.
    struct Placement {
        QList<QRectF> frames;
        QSizeF contentSize;
    };
    Placement place(const QList<QSizeF>& sizes, QSizeF bounds, const QMarginsF& insets, double lineSpacing,
                    double interitemSpacing) const;

  private:
    friend class CollectionView;
    QSizeF itemSize_{50, 50};
    CollectionView* collectionView_ = nullptr;
};
