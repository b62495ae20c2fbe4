#pragma once
// A view that places its children by frame through one layout function, run
// whenever its size changes and whenever layoutIfNeeded is called (for
// example after a LayoutConstraint's constant changed).
#include <QWidget>
#include <functional>

class LayoutView : public QWidget {
  public:
    using QWidget::QWidget;

    void setLayoutFunction(std::function<void()> layout) {
        layout_ = std::move(layout);
        layoutIfNeeded();
    }
    void layoutIfNeeded() {
        if (layout_) layout_();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        layoutIfNeeded();
    }

  private:
    std::function<void()> layout_;
};
