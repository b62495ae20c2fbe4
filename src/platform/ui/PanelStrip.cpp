#include "PanelStrip.h"

#include "KeyboardChoice.h"
#include "ThumbnailButton.h"
#include "ViewTags.h"
#include "platform/foundation/Dispatch.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <deque>
#include <memory>

namespace PanelStrip {
namespace {
// One strip being filled: the items still to build and where the next one goes.
struct Filling {
    QPointer<ScrollStrip> strip;
    StripGeometry geometry;
    qint64 count;
    ItemFactory make;
    qint64* counter;
    qint64 next = 0;
    double x = firstItemX;
    QPointer<QWidget> lastItem =
        nullptr; // the item built last, after which the next one takes the keyboard's focus
};

// The strips being filled, served in turn: one item of one strip per turn of
// the event loop, so a screen that fills several strips at once draws, animates
// and takes taps between any two items. GUI thread only.
struct Fillings {
    std::deque<std::shared_ptr<Filling>> queue;
    bool turnQueued = false;
};

Fillings& fillings() {
    static Fillings all;
    return all;
}

void addNextItem();

void queueTurn() {
    Fillings& all = fillings();
    if (all.turnQueued || all.queue.empty()) return;
    all.turnQueued = true;
    dispatch::main([] {
        fillings().turnQueued = false;
        addNextItem();
    });
}

void addItem(Filling& f) {
    const qint64 i = f.next++;
    *f.counter = i;
    const QRectF frame(f.x, f.geometry.y, f.geometry.width, f.geometry.height);
    QWidget* item = f.make(i, frame);
    item->setGeometry(frame.toRect());
    ViewTags::setTag(item, int(i));
    if (auto* button = qobject_cast<QAbstractButton*>(item)) KeyboardChoice::chooseOnEnter(button);
    f.strip->addSubview(item);
    // Strips fill side by side; Tab and the arrow keys still walk one strip's items in a row.
    if (f.lastItem) QWidget::setTabOrder(f.lastItem, item);
    f.lastItem = item;
    f.x += f.geometry.width + f.geometry.gap;
    f.strip->setContentSize(QSizeF((f.geometry.width + f.geometry.gap) * double(i + 1), f.geometry.y));
}

// Builds the next item of the strip whose turn it is, then queues the next turn.
void addNextItem() {
    std::deque<std::shared_ptr<Filling>>& queue = fillings().queue;
    while (!queue.empty()) {
        std::shared_ptr<Filling> filling = std::move(queue.front());
        queue.pop_front();
        if (!filling->strip || filling->next >= filling->count) continue;
        addItem(*filling);
        queue.push_back(std::move(filling));
        break;
    }
    queueTurn();
}
} // namespace

void fill(ScrollStrip* strip, QWidget* panel, StripGeometry geometry, qint64 count, ItemFactory make,
          qint64* counter) {
    strip->setGeometry(panel->rect());
    auto* fillPanel = new QVBoxLayout(panel);
    fillPanel->setContentsMargins(0, 0, 0, 0);
    fillPanel->addWidget(strip);
    fillings().queue.push_back(
        std::make_shared<Filling>(Filling{strip, geometry, count, std::move(make), counter}));
    queueTurn();
}

ThumbnailButton* thumbnail(const QImage& image, double cornerRadius, const QString& accessibleName) {
    auto* button = new ThumbnailButton;
    button->setAccessibleName(accessibleName);
    button->setBackgroundColor(Qt::transparent);
    button->setTitleColor(Qt::white);
    button->setImage(image);
    button->setCornerRadius(cornerRadius);
    return button;
}

void markSelected(ScrollStrip* strip, qint64 tag) {
    for (QWidget* item : strip->subviews())
        if (auto* thumb = dynamic_cast<ThumbnailButton*>(item)) markItem(thumb, ViewTags::tag(thumb) == tag);
}

void markItem(ThumbnailButton* item, bool selected) {
    item->setBorder(selected ? QColor(Qt::black) : QColor(Qt::transparent), selected ? 1 : 0);
}

QLabel* addCaption(ScrollStrip* strip, const QString& text, const QRectF& frame, qint64 tag) {
    auto* label = new QLabel(text);
    label->setGeometry(frame.toRect());
    ViewTags::setTag(label, int(tag));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("QLabel { color: black; background: white; border-radius: 5px; }");
    QFont font = QApplication::font(); // the system font
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    strip->addSubview(label);
    return label;
}
} // namespace PanelStrip
