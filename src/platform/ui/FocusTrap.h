#pragma once
// Keeps the keyboard inside a panel laid over a screen while the panel is
// open: Tab and Shift+Tab cycle through the panel's own controls (the screen's
// others under it are not reached), and Escape closes it. Keys pressed in other
// windows or screens (an alert presented meanwhile) are left alone.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class FocusTrap : public QObject {
  public:
    // `screen` holds `panel`; `close` is what Escape does. Starts inactive.
    FocusTrap(QWidget* screen, QWidget* panel, std::function<void()> close);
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

    QPointer<QWidget> screen_, panel_;
    std::function<void()> close_;
    bool active_ = false;
};
