// The whole first road, driven through the window by accessible names as a
// person (or a screen reader script) would: pick photos, preview, change the
// transition, finish, save, and come back.
#include "FakeProvider.h"
#include "SanitizedBuild.h"
#include "StallWatchdog.h"
#include "app/HomeViewController.h"
#include "app/MainStoryboard.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/media/Asset.h"
#include "platform/media/player/Player.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <future>
#include <gtest/gtest.h>
#include <iostream>

namespace {
// The longest the window may go without drawing or taking input anywhere on the walk (the app
// aims at 50 ms; the margin is for loaded machines).
constexpr qint64 kLongestStallMs = 150;

// The button a person can see with this name (hidden and off-screen ones do not count).
QAbstractButton* visibleButton(QWidget* root, const QString& name) {
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->accessibleName() != name || !b->isVisible() || b->visibleRegion().isEmpty()) continue;
        EXPECT_EQ(found, nullptr) << "two visible buttons are called " << name.toStdString();
        found = b;
    }
    return found;
}

bool tap(QWidget* root, const QString& name) {
    QAbstractButton* b = visibleButton(root, name);
    if (b) b->click();
    return b;
}

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("TMPDIR", (home.path() + "/tmp").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        QDir().mkpath(home.path() + "/tmp");
        MainStoryboard::registerAll();
    }
    QTemporaryDir home;
};
} // namespace

TEST_F(EndToEnd, PhotosBecomeASavedMovie) {
    StallWatchdog watchdog;
    watchdog.setPhase("home screen");
    auto homeScreen = std::make_shared<HomeViewController>();
    auto nav = std::make_shared<NavigationController>(homeScreen);
    Window window(nav);
    window.show();
    QWidget* screen = &window;

    watchdog.setPhase("photo pick");
    homeScreen->slideShowBtn();
    auto* picker = dynamic_cast<PhotoPickerViewController*>(homeScreen->presentedViewController());
    ASSERT_NE(picker, nullptr);
    picker->delegate(picker, {{std::make_shared<FakeProvider>(20, QColor(230, 60, 60))},
                              {std::make_shared<FakeProvider>(30, QColor(60, 90, 230), QSize(300, 400))},
                              {std::make_shared<FakeProvider>(10, QColor(250, 200, 40))}});

    // The editor opens and renders the slideshow with "Circle".
    watchdog.setPhase("editor and first render");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 2; }, 20000));
    auto* editor = dynamic_cast<VideoViewController*>(nav->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
    const Url movie = editor->videoURL;
    ASSERT_TRUE(movie.fileExists());
    // The test reads the movie on a thread of its own: its reading is not the window's stall.
    auto duration =
        std::async(std::launch::async, [movie] { return UrlAsset::assetWithURL(movie)->duration(); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return duration.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_NEAR(duration.get().seconds(), 3 * 2.0 + 2 * 1.0, 0.05);

    // SLIDESHOW opens the strip; "Fade" re-renders; the panel's Done keeps it.
    watchdog.setPhase("transition panel");
    ASSERT_TRUE(tap(screen, "SLIDESHOW"));
    EXPECT_EQ(visibleButton(screen, "Done"), nullptr) << "only the panel's Done can be seen once it is in";
    QTest::qWait(700); // the strip slides in
    auto* transitions = editor->view()->findChild<ScrollStrip*>("transScrollView");
    ASSERT_NE(transitions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return transitions->subviews().size() == 82; }, 15000));
    // Wheel down the strip until "Fade" (the 28th) comes into view.
    for (int turn = 0; turn < 100 && !visibleButton(screen, "Fade"); ++turn) {
        QWidget* viewport = transitions->viewport();
        QWheelEvent wheel(QPointF(100, 50), viewport->mapToGlobal(QPointF(100, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    auto itemBefore = editor->player->currentItem();
    watchdog.setPhase("transition re-render");
    ASSERT_TRUE(tap(screen, "Fade"));
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->player->currentItem() != itemBefore && !ProgressHud::isVisible(); }, 120000));
    EXPECT_EQ(editor->currentSlideIndex, 27);
    ASSERT_TRUE(tap(screen, "Done"));
    QTest::qWait(700); // the panel slides away with its own Done
    EXPECT_EQ(editor->player->currentItem()->url(), editor->videoURL);

    // Done opens the share screen with the re-rendered movie.
    watchdog.setPhase("share screen");
    ASSERT_TRUE(tap(screen, "Done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 3; }, 2000));
    auto* share = dynamic_cast<ShareViewController*>(nav->topViewController());
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isVideo);
    EXPECT_EQ(share->videoURL, editor->videoURL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return share->player != nullptr; }, 5000));
    EXPECT_EQ(share->player->currentItem()->url(), editor->videoURL);
    EXPECT_EQ(editor->player->rate(), 0) << "the editor's preview pauses under the share screen";
    QTest::qWait(800); // the share screen slides in before Save is tapped

    // Save puts a copy in the Videos folder and says so.
    watchdog.setPhase("save");
    const QString videos = Paths::videosDirectory();
    ASSERT_TRUE(videos.startsWith(home.path()));
    ASSERT_TRUE(tap(screen, "Save"));
    auto* choice = dynamic_cast<Alert*>(share->presentedViewController());
    ASSERT_NE(choice, nullptr) << "Save asks for the size";
    ASSERT_TRUE(choice->actions().front().title.startsWith("Best quality ("));
    choice->triggerAction(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dynamic_cast<Alert*>(share->presentedViewController()) != nullptr; }, 20000));
    auto* alert = dynamic_cast<Alert*>(share->presentedViewController());
    EXPECT_EQ(alert->title(), "Saved !");
    EXPECT_EQ(alert->message(), "Video saved to gallery.");
    const QStringList saved = QDir(videos).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(QFileInfo(videos + saved[0]).size(), QFileInfo(editor->videoURL.path()).size());
    QDir().mkpath("/tmp/wishreel-shots");
    window.grab().toImage().save("/tmp/wishreel-shots/share-saved.png");
    alert->triggerAction(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return share->presentedViewController() == nullptr; }, 2000));

    // Back twice returns to the editor, then home.
    watchdog.setPhase("back home");
    ASSERT_TRUE(tap(screen, "Back"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 2; }, 2000));
    EXPECT_EQ(nav->topViewController(), editor);
    QTest::qWait(500); // the share screen slides away before the editor's Back is tapped
    ASSERT_TRUE(tap(screen, "Back"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 1; }, 2000));
    EXPECT_EQ(nav->topViewController(), homeScreen.get());

    watchdog.setPhase("end");
    std::cout << watchdog.summary().toStdString() << std::endl;
    EXPECT_LE(watchdog.longestStall(), timeBound(kLongestStallMs))
        << "the window stood still in " << watchdog.longestStallPhase().toStdString();
}
