/*
 * Works through an event filter on the whole application, installed only while the trap is active.
 * The filter turns Tab and Escape into moveFocus or the close callback and lets other keys pass.
 * The reachable controls are gathered anew for each move, so hiding or disabling one takes effect
 * at once.
 */
#include "FocusTrap.h"

#include <QApplication>
#include <QKeyEvent>

FocusTrap::FocusTrap(ViewController& screen, QWidget* panel, std::function<void()> close)
    : QObject(panel), screen_(screen), panel_(panel), close_(std::move(close)) {}

FocusTrap::~FocusTrap() {
    setActive(false);
}

void FocusTrap::setActive(bool active) {
    // A repeated call changes nothing, so opening twice does not throw the focus back to the first
    // control.
    if (active == active_) return;
    active_ = active;
    if (!active) {
        qApp->removeEventFilter(this);
        return;
    }
    qApp->installEventFilter(this);
    const QList<QWidget*> reachable = controls();
    if (!reachable.isEmpty()) reachable.first()->setFocus(Qt::TabFocusReason);
}

QList<QWidget*> FocusTrap::controls() const {
    QList<QWidget*> found;
    if (!panel_) return found;
    for (QWidget* w = panel_->nextInFocusChain(); w && w != panel_; w = w->nextInFocusChain())
        if (panel_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            found << w;
    return found;
}

void FocusTrap::moveFocus(bool forward) {
    const QList<QWidget*> reachable = controls();
    if (reachable.isEmpty()) return;
    const qsizetype at = reachable.indexOf(QApplication::focusWidget());
    const qsizetype count = reachable.size();
    // Adding count - 1 steps back without going negative: from 0 of 4, (0 + 3) % 4 gives 3. Focus
    // outside the list enters at the first control, or the last when going backwards.
    const qsizetype next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    reachable[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool FocusTrap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Only keys meant for the screen's own widgets, each once (the filter sees every delivery).
    QWidget* screen = screen_.view();
    if (!target || !panel_ || screen_.presentedViewController() ||
        (target != screen && !screen->isAncestorOf(target)) || target != QApplication::focusWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab && key->key() != Qt::Key_Escape) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the key comes here as a key press, not to a shortcut
        return true;
    }
    // Shift+Tab may arrive as Backtab or as Tab with Shift, and both go backwards. Escape only
    // runs the callback; the trap stays active until setActive(false).
    if (tab)
        moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    else if (close_)
        close_();
    return true;
}
