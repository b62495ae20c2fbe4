/*
 * Manages a screen's lazily built view and the one screen it may present on top. Presenting makes
 * the new view a child of this one and slides it in; dismissing slides it out and detaches it. The
 * presenter holds the presented screen by shared pointer, and the link back through presenting_
 * also serves to find the navigation controller.
 */
#include "ViewController.h"

#include "NavigationController.h"
#include "ViewAnimation.h"

ViewController::ViewController() = default;

ViewController::~ViewController() {
    delete view_.data();
}

QWidget* ViewController::view() {
    if (!view_) {
        loadView();
        // An override of loadView may set no view, so a plain one fills in. viewDidLoad comes
        // after view_ is set, so calling view() there does not load again.
        if (!view_) setView(new QWidget);
        viewDidLoad();
    }
    return view_.data();
}

void ViewController::setView(QWidget* view) {
    delete view_.data();
    view_ = view;
    view_->setAutoFillBackground(true);
}

void ViewController::loadView() {
    setView(new QWidget);
}

NavigationController* ViewController::navigationController() const {
    // A presented screen without its own navigation controller uses that of the nearest presenter
    // up the chain.
    for (const ViewController* vc = this; vc; vc = vc->presenting_)
        if (vc->navigation_) return vc->navigation_;
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
    // While a screen is already presented the request is dropped, and completion does not run.
    if (presented_ || !vc) return;
    presented_ = std::move(vc);
    presented_->presenting_ = this;
    if (presented_->presentsWithSlide()) viewCoveredChanged(true);
    QWidget* host = view();
    QWidget* shown = presented_->view();
    presented_->viewWillAppear(animated);
    shown->setParent(host);
    shown->setGeometry(host->rect());
    shown->show();
    shown->raise();
    // Held weakly so that a pending slide does not keep the screen alive; completion runs even if
    // it is gone.
    auto weak = std::weak_ptr<ViewController>(presented_);
    ViewAnimation::slideIn(shown, ViewAnimation::FromBottom, animated && presentsWithSlide(),
                           [weak, animated, completion] {
                               if (auto p = weak.lock()) p->viewDidAppear(animated);
                               if (completion) completion();
                           });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    if (!presented_) {
        // Called on the presented screen itself, the request goes to its presenter, which owns it.
        if (presenting_) presenting_->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    // Moving empties presented_ at once, so another screen can be presented during the slide. The
    // callback's copy of leaving keeps the screen and its view alive until the slide ends.
    std::shared_ptr<ViewController> leaving = std::move(presented_);
    leaving->viewWillDisappear(animated);
    if (leaving->presentsWithSlide()) viewCoveredChanged(false);
    ViewAnimation::slideOut(leaving->view(), ViewAnimation::FromBottom,
                            animated && leaving->presentsWithSlide(), [leaving, animated, completion] {
                                leaving->view()->hide();
                                // Detached so that destroying the host does not delete this view
                                // along with its children.
                                leaving->view()->setParent(nullptr);
                                leaving->viewDidDisappear(animated);
                                // Cleared after viewDidDisappear, which can therefore still reach
                                // the presenter and its navigation controller.
                                leaving->presenting_ = nullptr;
                                if (completion) completion();
                            });
}
