/*
 * Keeps one cell widget per item and moves cells between two lists, those on show and those free
 * for reuse. A reload frees the shown cells, lets the data source take them back through
 * dequeueReusableCell, hides what is left over and then places the rest. Identifiers must be
 * registered before the first reload that asks for them. Clicks and direct calls both reach the
 * delegate through selectItem.
 */
#include "CollectionView.h"

#include "KeyboardChoice.h"

#include <QResizeEvent>

CollectionView::CollectionView(std::unique_ptr<CollectionViewFlowLayout> layout, QWidget* parent)
    : ScrollStrip(parent), layout_(std::move(layout)) {
    layout_->collectionView_ = this;
}

CollectionView::~CollectionView() {
    // The layout is still alive here, as members are destroyed after this body, so its back
    // pointer is cleared first.
    layout_->collectionView_ = nullptr;
}

void CollectionView::registerCell(const QString& reuseIdentifier, CellFactory factory) {
    factories_.insert(reuseIdentifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& reuseIdentifier, qint64 item) {
    CollectionViewCell* cell = nullptr;
    for (int i = 0; i < reusable_.size(); ++i) {
        if (reusable_[i]->reuseIdentifier() != reuseIdentifier) continue;
        cell = reusable_.takeAt(i);
        cell->prepareForReuse();
        break;
    }
    if (!cell) {
        const auto factory = factories_.constFind(reuseIdentifier);
        if (factory == factories_.constEnd())
            qFatal("CollectionView: no cell registered as \"%s\"", qPrintable(reuseIdentifier));
        cell = (*factory)(reuseIdentifier);
        addSubview(cell);
        KeyboardChoice::chooseOnEnter(cell);
        // Connected once, when the cell is made. The item number is read at click time, so a
        // reused cell reports the item it shows now.
        QObject::connect(cell, &QAbstractButton::clicked, this, [this, cell] { selectItem(cell->item()); });
    }
    cell->item_ = item;
    return cell;
}

// The cells on show are reused first and in order, so item i keeps its cell
// where it can: a cell that stays is never hidden, and keeps the keyboard's
// focus (hiding the focused cell would send the focus on to another item).
void CollectionView::reloadData() {
    // The dequeue search starts at the front and skips other identifiers. With five cells of one
    // kind shown and three items now, the first three cells return in order and the last two are
    // hidden.
    reusable_ = cells_ + reusable_;
    cells_.clear();
    const qint64 count = dataSource_ ? dataSource_->numberOfItemsInSection(this, 0) : 0;
    for (qint64 item = 0; item < count; ++item) {
        CollectionViewCell* cell = dataSource_->cellForItemAtIndexPath(this, item);
        cell->item_ = item;
        cell->show();
        cells_ << cell;
    }
    for (CollectionViewCell* cell : std::as_const(reusable_))
        cell->hide();
    // Tab and the arrow keys walk the items in order, however old each cell is.
    for (int i = 1; i < cells_.size(); ++i)
        QWidget::setTabOrder(cells_[i - 1], cells_[i]);
    layoutCells();
}

CollectionViewCell* CollectionView::cellForItem(qint64 item) const {
    return item >= 0 && item < cells_.size() ? cells_[int(item)] : nullptr;
}

void CollectionView::selectItem(qint64 item) {
    if (delegate_ && item >= 0 && item < cells_.size()) delegate_->didSelectItemAtIndexPath(this, item);
}

void CollectionView::layoutCells() {
    // Stands in when no delegate is set, so sizes and spacings come from the layout and the insets
    // are zero.
    CollectionViewDelegate fallback;
    CollectionViewDelegate* d = delegate_ ? delegate_ : &fallback;
    QList<QSizeF> sizes;
    for (qint64 item = 0; item < cells_.size(); ++item)
        sizes << d->sizeForItemAtIndexPath(this, layout_.get(), item);
    const auto placement =
        layout_->place(sizes, viewport()->size(), d->insetForSectionAtIndex(this, layout_.get(), 0),
                       d->minimumLineSpacingForSectionAtIndex(this, layout_.get(), 0),
                       d->minimumInteritemSpacingForSectionAtIndex(this, layout_.get(), 0));
    for (int i = 0; i < cells_.size(); ++i) {
        // Safe to index by item, because place returns exactly one frame per size, in the same
        // order.
        const QRectF& f = placement.frames[i];
        cells_[i]->setGeometry(qRound(f.x()), qRound(f.y()), qRound(f.width()), qRound(f.height()));
    }
    setContentSize(placement.contentSize);
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    ScrollStrip::resizeEvent(event);
    // Line breaks depend on the viewport's size, so the existing cells are placed again without
    // asking the data source.
    layoutCells();
}
