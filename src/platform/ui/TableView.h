#pragma once
// A vertical list of full-width rows in one section, filled by a data source;
// the delegate gives each row's height and hears taps. Rows are cells dequeued
// by reuse identifier, as in a collection view.
#include "CollectionView.h"
#include "TableViewCell.h"

#include <QColor>

class TableView;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual qint64 numberOfRowsInSection(TableView* tableView, qint64 section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, qint64 row) = 0;
};

// Each answer defaults to the table's own value.
class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRowAtIndexPath(TableView* tableView, qint64 row);
    virtual void didSelectRowAtIndexPath(TableView*, qint64 /*row*/) {}
};

class TableView : public CollectionView, private CollectionViewDataSource, private CollectionViewDelegate {
  public:
    explicit TableView(QWidget* parent = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { tableDataSource_ = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { tableDelegate_ = delegate; }
    double rowHeight = 44;
    // What shows behind and between the rows (white unless set).
    void setBackgroundColor(const QColor& colour);

    using CellFactory = std::function<TableViewCell*(const QString& reuseIdentifier)>;
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    TableViewCell* dequeueReusableCell(const QString& reuseIdentifier, qint64 row);
    qint64 numberOfRows() const { return numberOfItems(); }
    // The cell showing `row`, or none.
    TableViewCell* cellForRow(qint64 row) const;
    // What a tap on the row does.
    void selectRow(qint64 row) { selectItem(row); }

  private:
    qint64 numberOfItemsInSection(CollectionView*, qint64 section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView*, qint64 item) override;
    void didSelectItemAtIndexPath(CollectionView*, qint64 item) override;
    QSizeF sizeForItemAtIndexPath(CollectionView*, CollectionViewFlowLayout*, qint64 item) override;
    double minimumLineSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*, qint64) override {
        return 0;
    }
    double minimumInteritemSpacingForSectionAtIndex(CollectionView*, CollectionViewFlowLayout*,
                                                    qint64) override {
        return 0;
    }

    TableViewDataSource* tableDataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
};
