/*
 * Clicks a button when Enter or Return is pressed, through an event filter parented to that
 * button, and strokes the ring that marks keyboard focus.
 */
#include "KeyboardChoice.h"

#include "Theme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QString filterName = "chooseOnEnter";
constexpr double ringWidth = 2;

class EnterClicks : public QObject {
  public:
    explicit EnterClicks(QObject* owner) : QObject(owner) { setObjectName(filterName); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Leaving out auto-repeat makes a held key click once. The keypad's Enter carries
        // KeypadModifier, so that modifier alone is let through.
        if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        // The cast holds because chooseOnEnter installs this filter on nothing but a
        // QAbstractButton.
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled()) return false;
        button->click();
        return true;
    }
};
} // namespace

namespace KeyboardChoice {
void chooseOnEnter(QAbstractButton* item) {
    if (item->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly)) return;
    item->installEventFilter(new EnterClicks(item)); // owned by the item
}

void drawFocusRing(QPainter& painter, const QRectF& bounds, double cornerRadius) {
    // A stroke straddles its path, so the path moves in by half the width, 1 of 2, to keep the
    // ring within bounds.
    const double inset = ringWidth / 2;
    QPainterPath ring;
    ring.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(ring, QPen(Theme::highlight(), ringWidth));
    painter.restore();
}
} // namespace KeyboardChoice
