#pragma once
// A stack of screens shown one at a time in the navigation controller's view.
// There is no navigation bar: screens go back through their own buttons.
// While a push or pop slides, user input to the stack's views is ignored.
#include "ViewController.h"

#include <vector>

class NavigationController : public ViewController {
  public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // Pops `expectedTop` when it is the top screen (never the root); returns it, or
    // nothing. A screen's back action passes itself, so a late tap on a screen that
    // is already leaving cannot take the one below with it.
    std::shared_ptr<ViewController> popViewController(ViewController* expectedTop, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    bool navigationBarHidden = true;
    void setNavigationBarHidden(bool hidden) { navigationBarHidden = hidden; }

    void loadView() override;

  private:
    class InputBlock;
    void show(ViewController* vc);
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::unique_ptr<InputBlock> inputBlock_;
};
