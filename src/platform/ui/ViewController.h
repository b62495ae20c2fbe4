#pragma once
// A screen: owns its root view (built on first access by loadView, then
// viewDidLoad), gets the appearance callbacks, and can present another screen
// modally over its own area ("current context").
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class NavigationController;
class ViewControllerHost;

class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    static constexpr int ModalPresentationCurrentContext = 3;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view, loaded on first use.
    QWidget* view();
    bool isViewLoaded() const { return !view_.isNull(); }

    int modalPresentationStyle = 0;

    NavigationController* navigationController() const;
    ViewController* presentingViewController() const { return presenting_; }
    ViewController* presentedViewController() const { return presented_.get(); }

    // Shows vc over this screen's area; completion runs once it is on screen.
    void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the screen presented by this one (or, called on a presented
    // screen, that screen itself); completion runs once it is gone.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    // Life cycle, for subclasses.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // A screen slid over this one (true) or gone again (false); alerts do not cover.
    virtual void viewCoveredChanged(bool /*covered*/) {}

    void setView(QWidget* view); // for loadView overrides

    // Modal screens slide up from the bottom; overlays such as alerts just appear.
    virtual bool presentsWithSlide() const { return true; }

  protected:
    friend class NavigationController;
    NavigationController* navigation_ = nullptr;

  private:
    // Deleted with the controller unless a parent widget deleted it first.
    QPointer<QWidget> view_;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
};
