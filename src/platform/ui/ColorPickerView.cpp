/*
 * Builds the whole strip once in the constructor, one swatch per palette entry followed by the
 * button for other colours. A swatch's position in the palette is its identity: it names the
 * object, is what a click passes to selectItem, and is compared with the selected index when
 * painting. Swatches hold no selection state of their own but read it from the picker, so a
 * selection change needs only a repaint.
 */
#include "platform/ui/ColorPickerView.h"

#include "platform/ui/AppButton.h"

#include <QAbstractButton>
#include <QPainter>

namespace {
constexpr int swatchSide = 30;
constexpr int swatchGap = 10;
constexpr int firstX = 10;
constexpr int swatchY = 7;

class Swatch : public QAbstractButton {
  public:
    Swatch(QColor colour, const ColorPickerView& picker, qint64 index)
        : colour_(colour), picker_(picker), index_(index) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc is inset by 3 to leave space for the ring, whose 2-wide line centred 1 inside
        // the edge just fits the widget without covering the disc.
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
        painter.setBrush(colour_);
        painter.drawEllipse(disc);
        // Both values are read at paint time, so setting showsSelection takes effect at the next
        // repaint. Keyboard focus draws the same ring, even with showsSelection off.
        const bool ringed = picker_.showsSelection && picker_.selectedIndex() == index_;
        if (ringed || hasFocus()) {
            painter.setPen(QPen(QColor(84, 37, 222), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

  private:
    QColor colour_;
    // A reference, not a copy, so the picker must outlive its swatches.
    const ColorPickerView& picker_;
    qint64 index_;
};
} // namespace

const std::vector<ColorPickerView::NamedColor>& ColorPickerView::palette() {
    // Built on the first call and shared by all pickers. Reordering entries changes the indices
    // that callers receive.
    static const std::vector<NamedColor> colours = {
        {"White", QColor(255, 255, 255)},     {"Black", QColor(0, 0, 0)},
        {"Charcoal", QColor(51, 51, 51)},     {"Silver", QColor(192, 192, 192)},
        {"Cream", QColor(255, 245, 214)},     {"Gold", QColor(255, 200, 61)},
        {"Sunflower", QColor(255, 225, 77)},  {"Orange", QColor(255, 138, 31)},
        {"Coral", QColor(255, 111, 97)},      {"Red", QColor(232, 38, 43)},
        {"Crimson", QColor(179, 18, 46)},     {"Rose", QColor(255, 79, 139)},
        {"Hot pink", QColor(255, 45, 161)},   {"Blush", QColor(255, 179, 199)},
        {"Lavender", QColor(201, 167, 255)},  {"Purple", QColor(142, 63, 224)},
        {"Violet", QColor(84, 37, 222)},      {"Navy", QColor(28, 44, 110)},
        {"Royal blue", QColor(45, 107, 255)}, {"Sky blue", QColor(94, 200, 255)},
        {"Turquoise", QColor(30, 214, 200)},  {"Mint", QColor(125, 240, 176)},
        {"Green", QColor(45, 190, 78)},       {"Lime", QColor(182, 240, 60)},
        {"Brown", QColor(139, 90, 43)},
    };
    return colours;
}

ColorPickerView::ColorPickerView(QWidget* parent) : ScrollStrip(parent) {
    setAccessibleName("Colours");
    int x = firstX;
    const auto& colours = palette();
    for (size_t i = 0; i < colours.size(); ++i) {
        auto* swatch = new Swatch(colours[i].color, *this, qint64(i));
        swatch->setObjectName("colour" + QString::number(i));
        swatch->setAccessibleName(colours[i].name);
        swatch->setGeometry(x, swatchY, swatchSide, swatchSide);
        QObject::connect(swatch, &QAbstractButton::clicked, this, [this, i] { selectItem(qint64(i)); });
        addSubview(swatch);
        // Swatches start 40 apart, at 10, 50, 90 and so on; after the 25 colours x is 1010, where
        // the button goes.
        x += swatchSide + swatchGap;
    }
    auto* more = AppButton::make("More…", AppButton::Look::Plain, {.pointSize = 11, .padding = "4px 8px"});
    more->setObjectName("moreColours");
    more->setAccessibleName("More colours");
    more->adjustSize();
    // Centred on the swatches' height, which needs the final size from adjustSize above.
    more->move(x, swatchY + (swatchSide - more->height()) / 2);
    QObject::connect(more, &QAbstractButton::clicked, this, [this] {
        // Looked up at each press, so the callback can be set after construction or left empty.
        if (moreTapped) moreTapped();
    });
    addSubview(more);
    setContentSize(QSizeF(x + more->width() + firstX, swatchY * 2 + swatchSide));
}

QList<QColor> ColorPickerView::colors() const {
    QList<QColor> list;
    for (const NamedColor& entry : palette())
        list << entry.color;
    return list;
}

void ColorPickerView::selectItem(qint64 index) {
    // Stored before the repaint and the callback, so a handler that asks for selectedIndex gets
    // the new value. Choosing the same swatch again still calls the handler.
    selected_ = index;
    viewport()->update();
    for (QWidget* item : subviews())
        item->update();
    if (didSelectItemAt) didSelectItemAt(index);
}
