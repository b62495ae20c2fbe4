/*
 * Walks through application start-up and scene activation. The first test registers the
 * storyboard, installs the application delegate and then connects scenes, following the window
 * from the scene to the application delegate until the scenes are disconnected. The second
 * activates a bare scene delegate and polls, with Qt's event loop running, for the lines its
 * delayed request logs. Those lines reach the test through a capturing log sink and a list guarded
 * by a mutex.
 */
#include "app/AppDelegate.h"
#include "app/HomeViewController.h"
#include "app/MainStoryboard.h"
#include "app/SceneDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "trim/VideoTrimViewController.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

namespace {
std::mutex logMutex;
QStringList logged;
void capture(const QString& line) {
    std::lock_guard lock(logMutex);
    logged << line;
}
// Returns a copy, so the lock is already released when the caller inspects the lines.
QStringList loggedLines() {
    std::lock_guard lock(logMutex);
    return logged;
}
} // namespace

TEST(Startup, DelegatesAnswerAndTheWindowHoldsTheHomeScreen) {
    MainStoryboard::registerAll();
    Application::installDelegate(std::make_unique<AppDelegate>());
    // The delegate was handed over as a unique_ptr; this pointer only borrows it.
    ApplicationDelegate* app = Application::delegate();
    EXPECT_TRUE(app->didFinishLaunching());
    SceneConfiguration config = app->configurationForConnectingSceneSession(SceneSession{"role-x"});
    EXPECT_EQ(config.name, "Default Configuration");
    EXPECT_EQ(config.role, "role-x");
    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(nullptr), 2);

    WindowSceneDelegate* scene = Application::connectScene(false);
    ASSERT_TRUE(app->window);
    EXPECT_EQ(app->window, scene->window) << "the scene's window is shared with the application delegate";
    // Portrait only: the window cannot be resized into landscape.
    EXPECT_EQ(app->window->minimumSize(), app->window->maximumSize());
    EXPECT_GT(app->window->height(), app->window->width());
    auto* nav = dynamic_cast<NavigationController*>(app->window->rootViewController());
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(dynamic_cast<HomeViewController*>(nav->topViewController()), nullptr);

    // A second scene gets the same configuration; the last one's window is kept.
    WindowSceneDelegate* second = Application::connectScene(false);
    EXPECT_EQ(app->window, second->window);
    Application::disconnectScenes();
    EXPECT_FALSE(app->window);
}

TEST(Startup, EveryActivationAsksForTrackingAndLogsRestricted) {
    Log::setSink(capture);
    SceneDelegate scene;
    QElapsedTimer t;
    t.start();
    scene.sceneDidBecomeActive();
    QTest::qWait(120);
    EXPECT_TRUE(loggedLines().isEmpty()) << "the request waits 0.2 s";
    ASSERT_TRUE(QTest::qWaitFor([] { return !loggedLines().isEmpty(); }, 2000));
    // Allows 5 ms of slack under the 200 ms delay.
    EXPECT_GE(t.elapsed(), 195);
    // The list is not cleared in between, so the second activation has to bring it to two lines.
    scene.sceneDidBecomeActive();
    ASSERT_TRUE(QTest::qWaitFor([] { return loggedLines().size() == 2; }, 2000));
    Log::setSink(nullptr);
    EXPECT_EQ(loggedLines(), (QStringList{"Restricted", "Restricted"}));
    struct Case {
        // 7 lies outside the named values 0 to 3 and must fall through to "Unknown".
        int status;
        const char* line;
    } cases[] = {{0, "Not Determined"}, {1, "Restricted"}, {2, "Denied"}, {3, "Authorized"}, {7, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneDelegate::trackingStatusLine(c.status), c.line);
}
