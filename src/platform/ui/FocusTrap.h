#pragma once
// Keeps the keyboard inside a panel laid over a screen while the panel is
// open: Tab and Shift+Tab cycle through the panel's own controls (the screen's
// others under it are not reached), and Escape closes it. Keys pressed in other
// windows or screens, and all keys while the screen presents another (an
// alert), are left alone.
#include "ViewController.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class FocusTrap : public QObject {
  public:
    // `screen`'s view holds `panel` and outlives it; `close` is what Escape does. Starts inactive.
    FocusTrap(ViewController& screen, QWidget* panel, std::function<void()> close);
    ~FocusTrap() override;

    // Opening moves the focus to the panel's first control.
    void setActive(bool active);
    bool isActive() const { return active_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The panel's controls that Tab reaches, in the focus chain's order.
    QList<QWidget*> controls() const;
    void moveFocus(bool forward);

    ViewController& screen_;
    QPointer<QWidget> panel_;
    std::function<void()> close_;
    bool active_ = false;
};
