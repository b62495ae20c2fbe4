#pragma once
// One row of a table list: a pressable view with a style and a reuse identifier.
#include "CollectionViewCell.h"

class TableViewCell : public CollectionViewCell {
  public:
    enum Style { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr)
        : CollectionViewCell(reuseIdentifier, parent), style_(style) {}
    Style style() const { return style_; }

  private:
    Style style_;
};
