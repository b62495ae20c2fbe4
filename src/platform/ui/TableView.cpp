/*
 * Adapts a one-section collection view to rows: the table is its own collection data source and
 * delegate, and passes each question on to the row-based source and delegate set by the user. Item
 * numbers are used as row numbers unchanged. Without a source the table has no rows; without a
 * delegate rows take rowHeight and taps are ignored.
 */
#include "TableView.h"

double TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, qint64) {
    return tableView->rowHeight;
}

TableView::TableView(QWidget* parent) : CollectionView(std::make_unique<CollectionViewFlowLayout>(), parent) {
    // A table is opaque: it often slides over another list, which must not show through.
    content()->setAttribute(Qt::WA_TranslucentBackground, false);
    content()->setAttribute(Qt::WA_NoSystemBackground, false);
    content()->setAttribute(Qt::WA_StyledBackground);
    setBackgroundColor(Qt::white);
    // Qualified because the table's own setters of these names hide the base ones and take the
    // row-based types.
    CollectionView::setDataSource(this);
    CollectionView::setDelegate(this);
}

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory) {
    CollectionView::registerCell(reuseIdentifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier, qint64 row) {
    // The unchecked cast relies on registerCell, whose factory type only yields TableViewCell
    // pointers.
    return static_cast<TableViewCell*>(CollectionView::dequeueReusableCell(reuseIdentifier, row));
}

TableViewCell* TableView::cellForRow(qint64 row) const {
    return static_cast<TableViewCell*>(cellForItem(row));
}

qint64 TableView::numberOfItemsInSection(CollectionView*, qint64 section) {
    return tableDataSource_ ? tableDataSource_->numberOfRowsInSection(this, section) : 0;
}

CollectionViewCell* TableView::cellForItemAtIndexPath(CollectionView*, qint64 item) {
    // Needs a source; with none, numberOfItemsInSection answers 0, so there is no item to ask for.
    return tableDataSource_->cellForRowAtIndexPath(this, item);
}

void TableView::didSelectItemAtIndexPath(CollectionView*, qint64 item) {
    if (tableDelegate_) tableDelegate_->didSelectRowAtIndexPath(this, item);
}

QSizeF TableView::sizeForItemAtIndexPath(CollectionView*, CollectionViewFlowLayout*, qint64 item) {
    // A plain delegate supplies the default height, so that rule stays in one place.
    TableViewDelegate fallback;
    TableViewDelegate* d = tableDelegate_ ? tableDelegate_ : &fallback;
    return {double(viewport()->width()), d->heightForRowAtIndexPath(this, item)};
}

void TableView::setBackgroundColor(const QColor& colour) {
    setStyleSheet(QString("QScrollArea { background: %1; border: none; } #scrollContent { background: %1; }")
                      .arg(colour.name()));
}
