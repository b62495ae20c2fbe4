/*
 * Runs the navigation stack, presented screens, alerts and the progress indicator in real windows
 * and in real time. Each Screen writes its life-cycle calls to a journal, which tests compare as
 * an exact sequence. Slides are animated, so the waits matter: 100 ms must fall inside a slide and
 * 500 ms after its end, and a change to the slide's duration means changing them too.
 */
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Records its life cycle.
class Screen : public ViewController {
  public:
    // The journal is not owned and must outlive the screen, whose destructor still writes to it.
    explicit Screen(QStringList* journal, QString name) : journal_(journal), name_(std::move(name)) {}
    ~Screen() override { *journal_ << name_ + " released"; }
    void viewDidLoad() override { *journal_ << name_ + " didLoad"; }
    void viewWillAppear(bool) override { *journal_ << name_ + " willAppear"; }
    void viewDidAppear(bool) override { *journal_ << name_ + " didAppear"; }
    void viewWillDisappear(bool) override { *journal_ << name_ + " willDisappear"; }
    void viewDidDisappear(bool) override { *journal_ << name_ + " didDisappear"; }

  private:
    QStringList* journal_;
    QString name_;
};
// A window showing a navigation stack whose root is "home".
class Navigation : public ::testing::Test {
  protected:
    void SetUp() override { window.show(); }
    // Declared before the stack and the window, so it is destroyed after them and the screens
    // released last can still write to it.
    QStringList journal;
    std::shared_ptr<NavigationController> nav =
        std::make_shared<NavigationController>(std::make_shared<Screen>(&journal, "home"));
    Window window{nav};
};
} // namespace

TEST_F(Navigation, PushAndPopRunTheLifeCycleAndReleaseThePoppedScreen) {
    // Drops what showing the window wrote for "home", so that only the push is compared.
    journal.clear();
    nav->pushViewController(std::make_shared<Screen>(&journal, "editor"), true);
    QTest::qWait(500); // the slide ends
    EXPECT_EQ(journal, (QStringList{"editor didLoad", "home willDisappear", "editor willAppear",
                                    "home didDisappear", "editor didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    journal.clear();
    // The returned pointer is not kept, so nothing in the test holds the editor and "released" can
    // come as the last entry.
    nav->popViewController(nav->topViewController(), true);
    // The stack is shorter at once, while the slide is still running.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    QTest::qWait(500); // the slide ends
    EXPECT_EQ(journal, (QStringList{"editor willDisappear", "home willAppear", "editor didDisappear",
                                    "home didAppear", "editor released"}));
    EXPECT_EQ(nav->popViewController(nav->topViewController(), true), nullptr) << "the root is never popped";
    EXPECT_TRUE(nav->topViewController()->view()->isVisible());
}

TEST_F(Navigation, TapsWaitForTheSlideAndAPopTakesOnlyTheScreenItNames) {
    ViewController* home = nav->topViewController();
    auto editor = std::make_shared<Screen>(&journal, "editor");
    auto* button = new QPushButton("Done", editor->view());
    button->setGeometry(10, 10, 200, 60);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    nav->pushViewController(editor, true);
    QTest::qWait(100); // part of the way in
    // The click and the key are sent to the button itself, so a count of 0 means they were held
    // back and did not just miss it.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 0) << "input is ignored while the screen slides in";
    QTest::qWait(400); // the slide ends
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // A pop names the screen it expects on top; on a mismatch it returns null and leaves the stack
    // alone.
    EXPECT_EQ(nav->popViewController(home, true), nullptr) << "home is not on top";
    EXPECT_EQ(nav->topViewController(), editor.get());
    EXPECT_EQ(nav->popViewController(editor.get(), true), editor);
    QTest::qWait(100); // part of the way out
    // Like a second tap on a back button during the slide: the editor is no longer on top, so
    // nothing else is popped.
    EXPECT_EQ(nav->popViewController(editor.get(), true), nullptr) << "the editor has already left";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input is ignored while the screen slides out";
    QTest::qWait(400); // the slide ends
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Navigation, AlertPresentsOverTheScreenAndRunsItsHandlerAfterDismissal) {
    ViewController* home = nav->topViewController();
    auto alert = Alert::alertWithTitle("Saved !", "Video saved to gallery.");
    bool tapped = false;
    // Records whether home had stopped presenting at the moment the handler ran, so it is true
    // only if the dismissal came first.
    alert->addAction(
        {"OK", Alert::Style::Default, [&] { tapped = home->presentedViewController() == nullptr; }});
    home->presentViewController(alert, true);
    QTest::qWait(50); // the alert's queued appearance runs; it stays up
    EXPECT_EQ(home->presentedViewController(), alert.get());
    auto buttons = alert->view()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->accessibleName(), "OK");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::qWait(50); // once the event loop has run, the alert is still away
    EXPECT_TRUE(tapped);
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(Navigation, AnAlertComingWhileOneIsUpWaitsForItOverWhatIsPresented) {
    ViewController* home = nav->topViewController();
    auto sheet = std::make_shared<Screen>(&journal, "sheet");
    home->presentViewController(sheet, false);
    auto first = Alert::alertWithTitle("Saved !", "first");
    auto second = Alert::alertWithTitle("Saved !", "second");
    QStringList answered;
    // The message is copied into the handler; capturing the alert's shared pointer there would
    // make the alert own itself and never be freed.
    for (const auto& alert : {first, second})
        alert->addAction({"Okay", Alert::Style::Default,
                          [&answered, message = alert->message()] { answered << message; }});
    // Called with home, although the sheet already covers it; the alert has to find the topmost
    // screen by itself.
    Alert::present(*home, first);
    Alert::present(*home, second);
    EXPECT_EQ(sheet->presentedViewController(), first.get()) << "shown over the sheet";
    // The second alert must be up as soon as this returns, as the next check does not run the
    // event loop.
    first->triggerAction(0);
    EXPECT_EQ(sheet->presentedViewController(), second.get()) << "the waiting alert follows";
    second->triggerAction(0);
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(answered, (QStringList{"first", "second"}));
    QTest::qWait(50); // the appearances queued for both alerts run after they have gone
}

TEST(ProgressHud, SwallowsInputUntilDismissed) {
    QStringList journal;
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>(&journal, "home"));
    Window window(nav);
    auto* button = new QPushButton("Slideshow", nav->topViewController()->view());
    button->setGeometry(10, 10, 200, 60);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    QTest::qWait(20); // the window's pending layout runs before the indicator covers it
    ProgressHud::show("Please wait..");
    ProgressHud::setProgress(0.4);
    EXPECT_TRUE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::status(), "Please wait..");
    // Looks up whatever lies over the button's spot, as a real click would; a click sent to the
    // button itself would pass under the indicator.
    QWidget* target = window.childAt(button->mapTo(&window, QPoint(20, 20)));
    EXPECT_NE(target, button) << "the indicator lies over the screen";
    QTest::mouseClick(target, Qt::LeftButton);
    // Sent to the window rather than the button, to check that a key press does not reach the
    // button either.
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    QImage shot = window.grab().toImage();
    shot.save("/tmp/wishreel-progress-hud.png");
    ProgressHud::dismiss();
    EXPECT_FALSE(ProgressHud::isVisible());
    // With the indicator gone, a click on the button counts again, and the total of 1 shows that
    // the earlier input was dropped, not delayed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
