/*
 * Owns the application delegate and the scene delegates and runs them from start to exit. Scene
 * configurations are registered by name, and connectScene looks up the name the application
 * delegate returns, builds the scene delegate and window from that entry and keeps the delegate in
 * a shared list. applicationMain fixes the order: the delegate is installed before a scene
 * connects, and jobs are cancelled before the scenes are released.
 */
#include "Application.h"

#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Paths.h"

#include <QApplication>
#include <QHash>
#include <clocale>
#include <vector>

namespace Application {
namespace {
std::unique_ptr<ApplicationDelegate> appDelegate;
std::vector<std::unique_ptr<WindowSceneDelegate>> sceneDelegates;

QHash<QString, SceneManifestEntry>& manifest() {
    // A local static is built on first use, so an entry can be registered during static
    // initialisation whatever order the source files are initialised in.
    static QHash<QString, SceneManifestEntry> entries;
    return entries;
}
} // namespace

void registerSceneConfiguration(const QString& name, SceneManifestEntry entry) {
    manifest().insert(name, std::move(entry));
}

ApplicationDelegate* delegate() {
    return appDelegate.get();
}

void installDelegate(std::unique_ptr<ApplicationDelegate> delegate) {
    appDelegate = std::move(delegate);
}

WindowSceneDelegate* connectScene(bool show) {
    SceneSession session;
    // An application delegate must already be installed, as it is used here without a null check.
    SceneConfiguration configuration = appDelegate->configurationForConnectingSceneSession(session);
    auto it = manifest().constFind(configuration.name);
    if (it == manifest().constEnd())
        qFatal("No scene configuration named \"%s\"", qPrintable(configuration.name));
    std::unique_ptr<WindowSceneDelegate> sceneDelegate = it->makeDelegate();
    auto window = std::make_shared<Window>(it->makeRootViewController());
    window->setSupportedOrientations(appDelegate->supportedInterfaceOrientationsForWindow(window.get()));
    // Set before sceneWillConnectToSession, so the delegate can already reach its window there.
    sceneDelegate->window = window;
    Scene scene;
    sceneDelegate->sceneWillConnectToSession(scene, session);
    WindowSceneDelegate* raw = sceneDelegate.get();
    // The scene is active while its window is the active one.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window.get(),
                     [raw, last = Qt::ApplicationInactive](Qt::ApplicationState state) mutable {
                         // From Inactive to Active the scene becomes active, and from Active to
                         // Inactive it resigns. A later change from Inactive to Hidden calls
                         // neither, because the scene has already resigned.
                         if (state == last) return;
                         if (state == Qt::ApplicationActive)
                             raw->sceneDidBecomeActive();
                         else if (last == Qt::ApplicationActive)
                             raw->sceneWillResignActive();
                         last = state;
                     });
    sceneDelegates.push_back(std::move(sceneDelegate));
    if (show) {
        window->show();
        window->activateWindow();
    }
    return raw;
}

void disconnectScenes() {
    // All scenes hear of the disconnection while every delegate still exists; the list is cleared
    // only afterwards.
    for (auto& scene : sceneDelegates)
        scene->sceneDidDisconnect();
    if (appDelegate) {
        appDelegate->didDiscardSceneSessions();
        appDelegate->window.reset();
    }
    sceneDelegates.clear();
}

int applicationMain(int argc, char** argv,
                    std::function<std::unique_ptr<ApplicationDelegate>()> makeDelegate) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("wishreel");
    QApplication::setOrganizationName("wishreel");
    // The media player needs C number formatting whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Making this run's temporary folder clears what ended runs left behind.
    Paths::temporaryDirectory();
    installDelegate(makeDelegate());
    if (!appDelegate->didFinishLaunching()) return 1;
    connectScene(true);
    int status = app.exec();
    // Running renders and exports stop and remove their partial files before
    // the screens that own them go away.
    MediaJob::cancelAll(3000);
    // Windows are widgets, so their owners let go of them while the QApplication is still alive.
    disconnectScenes();
    appDelegate.reset();
    return status;
}
} // namespace Application
