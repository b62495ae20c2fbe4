#pragma once
// A scrolling list of items in one section, filled by a data source and laid
// out by a flow layout whose sizes and spacings the delegate may override.
// reloadData asks the data source for every item again; cells come from
// dequeueReusableCell with an identifier registered beforehand.
#include "CollectionViewCell.h"
#include "CollectionViewFlowLayout.h"
#include "ScrollStrip.h"

#include <QHash>
#include <QMarginsF>
#include <functional>
#include <memory>

class CollectionView;

class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual qint64 numberOfItemsInSection(CollectionView* collectionView, qint64 section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, qint64 item) = 0;
};

// Each answer defaults to the layout's own value.
class CollectionViewDelegate {
  public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItemAtIndexPath(CollectionView*, qint64 /*item*/) {}
    virtual QSizeF sizeForItemAtIndexPath(CollectionView*, CollectionViewFlowLayout* layout,
                                          qint64 /*item*/) {
        return layout->itemSize();
    }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout* layout,
                                                       qint64) {
        return layout->minimumLineSpacing;
    }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout* layout,
                                                            qint64) {
        return layout->minimumInteritemSpacing;
    }
    virtual QMarginsF insetForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) {
        return {};
    }
};

class CollectionView : public ScrollStrip {
  public:
    explicit CollectionView(std::unique_ptr<CollectionViewFlowLayout> layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewFlowLayout* collectionViewLayout() const { return layout_.get(); }
    void setDataSource(CollectionViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }

    using CellFactory = std::function<CollectionViewCell*(const QString& reuseIdentifier)>;
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    // A cell for `item`: a reused one when there is one, otherwise a new one from the factory.
    CollectionViewCell* dequeueReusableCell(const QString& reuseIdentifier, qint64 item);

    void reloadData();
    qint64 numberOfItems() const { return cells_.size(); }
    // The cell showing `item`, or none.
    CollectionViewCell* cellForItem(qint64 item) const;
    // What a tap on the item does.
    void selectItem(qint64 item);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutCells();

    std::unique_ptr<CollectionViewFlowLayout> layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    QHash<QString, CellFactory> factories_;
    QList<CollectionViewCell*> cells_;
    QList<CollectionViewCell*> reusable_;
};
