#pragma once
// A layout constant (an offset in points). Changing it relayouts the view it
// belongs to through the apply function the layout installed.
#include <functional>

class LayoutConstraint {
  public:
    LayoutConstraint() = default;
    explicit LayoutConstraint(double constant) : constant_(constant) {}

    double constant() const { return constant_; }
    void setConstant(double value) {
        constant_ = value;
        if (apply_) apply_(value);
    }
    // The layout's way of showing a constant (for example moving a panel).
    void setApply(std::function<void(double)> apply) {
        apply_ = std::move(apply);
        if (apply_) apply_(constant_);
    }

  private:
    double constant_ = 0;
    std::function<void(double)> apply_;
};
