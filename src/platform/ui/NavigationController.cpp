/*
 * Keeps a stack of view controllers, the top one's view filling the navigation view, and slides
 * views in and out. A push or pop changes the stack and makes the "will" calls at once; hiding,
 * detaching and the "did" calls wait for the slide's completion. Meanwhile InputBlock swallows
 * events that begin input on the stack's views. Completions hold the controllers weakly, except a
 * popped one, which they keep alive.
 */
#include "NavigationController.h"

#include "ViewAnimation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>

namespace {
// Keeps the shown screen's view filling the navigation view.
class StackView : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent* e) override {
        // Hidden views are resized too, so a screen uncovered by a pop already has the right size.
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child)) w->setGeometry(QRect(QPoint(), e->size()));
    }
};

// The first event of a click, key press, wheel turn or touch; what follows it does nothing on its own.
bool startsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

// Ignores user input aimed at the stack's views while one of them slides, so a
// second tap cannot reach the screen underneath before the first move has ended.
class NavigationController::InputBlock : public QObject {
  public:
    explicit InputBlock(QWidget* guarded) : guarded_(guarded) {}

    // `view` slides until end(view), or until it is deleted.
    void begin(QWidget* view) {
        // An application-wide filter sees every event, so it is installed for the first sliding
        // view only and removed after the last.
        if (sliding_.isEmpty()) QCoreApplication::instance()->installEventFilter(this);
        sliding_.append(view);
    }
    void end(QWidget* view) {
        // Removes one entry only: a view popped while still sliding in is listed twice, and each
        // slide ends its own.
        sliding_.removeOne(view);
        forgetDeleted();
    }

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!startsInput(event->type())) return false;
        forgetDeleted();
        auto* widget = qobject_cast<QWidget*>(target);
        return !sliding_.isEmpty() && widget && guarded_ &&
               (widget == guarded_ || guarded_->isAncestorOf(widget));
    }

  private:
    void forgetDeleted() {
        // A pointer turns null when its view is deleted, so a slide cut short that way cannot
        // block input for good.
        sliding_.removeIf([](const QPointer<QWidget>& view) { return view.isNull(); });
        if (sliding_.isEmpty()) QCoreApplication::instance()->removeEventFilter(this);
    }

    QPointer<QWidget> guarded_;
    QList<QPointer<QWidget>> sliding_;
};

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    root->navigation_ = this;
    stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
    setView(new StackView);
    inputBlock_ = std::make_unique<InputBlock>(view());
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
    // Read before the push, since afterwards the top is the new controller.
    ViewController* below = topViewController();
    vc->navigation_ = this;
    stack_.push_back(vc);
    vc->view();
    below->viewWillDisappear(animated);
    vc->viewWillAppear(animated);
    show(vc.get());
    std::weak_ptr<ViewController> belowWeak = below->weak_from_this(), aboveWeak = vc;
    // Read after show has asked for the navigation view, because loadView is what creates
    // inputBlock_.
    QPointer<InputBlock> block = inputBlock_.get();
    QWidget* sliding = vc->view();
    block->begin(sliding);
    ViewAnimation::slideIn(
        sliding, ViewAnimation::FromRight, animated, [belowWeak, aboveWeak, animated, block, sliding] {
            if (block) block->end(sliding);
            if (auto b = belowWeak.lock()) {
                // The lower view is hidden only if the pushed one is still on top. Had it been
                // popped during the slide, the lower screen would be in use again and hiding it
                // would blank the view.
                if (auto a = aboveWeak.lock(); a && a->navigationController() &&
                                               a->navigationController()->topViewController() == a.get())
                    b->view()->hide();
                b->viewDidDisappear(animated);
            }
            if (auto a = aboveWeak.lock()) a->viewDidAppear(animated);
        });
}

std::shared_ptr<ViewController> NavigationController::popViewController(ViewController* expectedTop,
                                                                        bool animated) {
    // The root is never popped. A repeated request from a screen already leaving finds another
    // controller on top and gets null.
    if (stack_.size() < 2 || topViewController() != expectedTop) return nullptr;
    std::shared_ptr<ViewController> leaving = stack_.back();
    stack_.pop_back();
    ViewController* below = topViewController();
    leaving->viewWillDisappear(animated);
    below->viewWillAppear(animated);
    below->view()->show();
    leaving->view()->raise();
    std::weak_ptr<ViewController> belowWeak = below->weak_from_this();
    QPointer<InputBlock> block = inputBlock_.get();
    block->begin(leaving->view());
    ViewAnimation::slideOut(leaving->view(), ViewAnimation::FromRight, animated,
                            [leaving, belowWeak, animated, block] {
                                if (block) block->end(leaving->view());
                                leaving->view()->hide();
                                // Without a parent, the view is no longer resized or deleted along
                                // with the navigation view.
                                leaving->view()->setParent(nullptr);
                                leaving->viewDidDisappear(animated);
                                // Cleared after viewDidDisappear, so the leaving controller can
                                // still reach its navigation there.
                                leaving->navigation_ = nullptr;
                                if (auto b = belowWeak.lock()) b->viewDidAppear(animated);
                            });
    return leaving;
}
