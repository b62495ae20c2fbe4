#pragma once
// One row of a table list: a pressable view with a style and a reuse
// identifier, and the standard row content: a picture at the leading edge and
// a text label beside it. Both are made when first asked for.
#include "CollectionViewCell.h"
#include "ImageView.h"

#include <QLabel>
#include <QPointer>

class TableViewCell : public CollectionViewCell {
  public:
    enum Style { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr)
        : CollectionViewCell(reuseIdentifier, parent), style_(style) {}
    Style style() const { return style_; }

    QLabel* textLabel();
    ImageView* imageView();
    // Shrinks the text's font (down to half its size) when the text is wider than the label.
    bool adjustsFontSizeToFitWidth = false;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutContent();
    Style style_;
    QPointer<QLabel> textLabel_;
    QPointer<ImageView> imageView_;
    double fullPointSize_ = 0; // the label's font size before any shrinking
};
