#pragma once
// The editor's one-row lists that scroll sideways (the menu, the sticker grid): how one is made
// and the spacing its delegate gives.
#include "platform/ui/CollectionView.h"

#include <memory>

namespace RowList {

template <typename Cell>
CollectionView* make(QWidget* parent, const QString& name, const QString& accessibleName, QRect frame) {
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    layout->scrollDirection = CollectionViewFlowLayout::Horizontal;
    auto* list = new CollectionView(std::move(layout), parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setGeometry(frame);
    list->registerCell(Cell::cellIdentifier, [](const QString&) { return new Cell; });
    return list;
}

// A delegate of such a list: its items' spacing and the list's insets.
class Delegate : public CollectionViewDelegate {
  public:
    double minimumLineSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) override {
        return spacing;
    }
    double minimumInteritemSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*,
                                                    qint64) override {
        return spacing;
    }
    QMarginsF insetForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) override {
        return {5, 2, 5, 5}; // left, top, right, bottom
    }

  private:
    static constexpr double spacing = 15;
};

} // namespace RowList
