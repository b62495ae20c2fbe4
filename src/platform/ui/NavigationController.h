#pragma once
// A stack of screens shown one at a time in the navigation controller's view.
// There is no navigation bar: screens go back through their own buttons.
#include "ViewController.h"

#include <vector>

class NavigationController : public ViewController {
  public:
    explicit NavigationController(std::shared_ptr<ViewController> root);

    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // Pops the top screen (never the root); returns it, or nothing.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    bool navigationBarHidden = true;
    void setNavigationBarHidden(bool hidden) { navigationBarHidden = hidden; }

    void loadView() override;

  private:
    void show(ViewController* vc);
    std::vector<std::shared_ptr<ViewController>> stack_;
};
