#pragma once
// The application loop with its delegates. applicationMain builds the
// application delegate, asks it for the scene configuration, builds the scene
// delegate and the window named by that configuration, and runs the loop.
#include "Window.h"

#include <QString>
#include <functional>
#include <memory>

class WindowSceneDelegate;

struct SceneSession {
    QString role = "UIWindowSceneSessionRoleApplication";
};

struct SceneConfiguration {
    QString name;
    QString role;
};

// A scene; on this platform every scene is a window scene.
struct Scene {
    bool isWindowScene = true;
};

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching() = 0;
    virtual SceneConfiguration configurationForConnectingSceneSession(const SceneSession& session) = 0;
    virtual void didDiscardSceneSessions() = 0;
    virtual int supportedInterfaceOrientationsForWindow(Window* window) = 0;
    std::shared_ptr<Window> window;
};

class WindowSceneDelegate {
  public:
    virtual ~WindowSceneDelegate() = default;
    virtual void sceneWillConnectToSession(Scene& scene, const SceneSession& session) = 0;
    virtual void sceneDidDisconnect() = 0;
    virtual void sceneDidBecomeActive() = 0;
    virtual void sceneWillResignActive() = 0;
    virtual void sceneWillEnterForeground() = 0;
    virtual void sceneDidEnterBackground() = 0;
    std::shared_ptr<Window> window;
};

// What a scene configuration names: its delegate and the root screen of its window.
struct SceneManifestEntry {
    std::function<std::unique_ptr<WindowSceneDelegate>()> makeDelegate;
    std::function<std::shared_ptr<ViewController>()> makeRootViewController;
};

namespace Application {
void registerSceneConfiguration(const QString& name, SceneManifestEntry entry);
ApplicationDelegate* delegate();
void installDelegate(std::unique_ptr<ApplicationDelegate> delegate);
// Runs the app; returns the loop's exit status.
int applicationMain(int argc, char** argv,
                    std::function<std::unique_ptr<ApplicationDelegate>()> makeDelegate);
// Connects a new scene: configuration, scene delegate, window (shown when `show`).
WindowSceneDelegate* connectScene(bool show);
// Disconnects every scene and releases the scene delegates and their windows.
void disconnectScenes();
} // namespace Application
