#pragma once
// The caption colour palette: a strip of round swatches in colours that read
// well over photos, and a "More…" button at its end for any other colour.
#include "platform/ui/ScrollStrip.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class ColorPickerView : public ScrollStrip {
  public:
    struct NamedColor {
        QString name;
        QColor color;
    };
    static const std::vector<NamedColor>& palette();

    explicit ColorPickerView(QWidget* parent = nullptr);

    QList<QColor> colors() const;
    // When on, the last chosen swatch is ringed.
    bool showsSelection = false;
    qint64 selectedIndex() const { return selected_; }

    // A swatch was chosen (its index into colors()).
    std::function<void(qint64 index)> didSelectItemAt;
    // "More…" was pressed.
    std::function<void()> moreTapped;

    // What a tap on swatch `index` does.
    void selectItem(qint64 index);

  private:
    qint64 selected_ = -1;
};
