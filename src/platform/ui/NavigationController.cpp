#include "NavigationController.h"

#include "ViewAnimation.h"

#include <QResizeEvent>

namespace {
// Keeps the shown screen's view filling the navigation view.
class StackView : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent* e) override {
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child)) w->setGeometry(QRect(QPoint(), e->size()));
    }
};
} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    root->navigation_ = this;
    stack_.push_back(std::move(root));
}

void NavigationController::loadView() {
    setView(new StackView);
    show(stack_.front().get());
}

void NavigationController::show(ViewController* vc) {
    QWidget* w = vc->view();
    w->setParent(view());
    w->setGeometry(view()->rect());
    w->show();
    w->raise();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    if (!vc) return;
    ViewController* below = topViewController();
    vc->navigation_ = this;
    stack_.push_back(vc);
    vc->view();
    below->viewWillDisappear(animated);
    vc->viewWillAppear(animated);
    show(vc.get());
    std::weak_ptr<ViewController> belowWeak = below->weak_from_this(), aboveWeak = vc;
    ViewAnimation::slideIn(vc->view(), ViewAnimation::FromRight, animated, [belowWeak, aboveWeak, animated] {
        if (auto b = belowWeak.lock()) {
            if (auto a = aboveWeak.lock();
                a && a->navigationController() && a->navigationController()->topViewController() == a.get())
                b->view()->hide();
            b->viewDidDisappear(animated);
        }
        if (auto a = aboveWeak.lock()) a->viewDidAppear(animated);
    });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    std::shared_ptr<ViewController> leaving = stack_.back();
    stack_.pop_back();
    ViewController* below = topViewController();
    leaving->viewWillDisappear(animated);
    below->viewWillAppear(animated);
    below->view()->show();
    leaving->view()->raise();
    std::weak_ptr<ViewController> belowWeak = below->weak_from_this();
    ViewAnimation::slideOut(leaving->view(), ViewAnimation::FromRight, animated,
                            [leaving, belowWeak, animated] {
                                leaving->view()->hide();
                                leaving->view()->setParent(nullptr);
                                leaving->viewDidDisappear(animated);
                                leaving->navigation_ = nullptr;
                                if (auto b = belowWeak.lock()) b->viewDidAppear(animated);
                            });
    return leaving;
}
