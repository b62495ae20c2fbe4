#pragma once
// One item of a CollectionView. A cell is a pressable view: a tap (or the
// keyboard, or an accessibility action) selects its item. Cells are reused:
// the collection hands a cell back out through dequeue after prepareForReuse.
#include <QAbstractButton>
#include <QString>

class CollectionViewCell : public QAbstractButton {
  public:
    explicit CollectionViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    qint64 item() const { return item_; }

    virtual bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void prepareForReuse() {}

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class CollectionView;
    QString reuseIdentifier_;
    qint64 item_ = -1;
    bool selected_ = false;
};
