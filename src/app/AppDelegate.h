#pragma once
#include "platform/ui/Application.h"

class AppDelegate : public ApplicationDelegate {
  public:
    bool didFinishLaunching() override { return true; }
    SceneConfiguration configurationForConnectingSceneSession(const SceneSession& session) override {
        return {"Default Configuration", session.role};
    }
    void didDiscardSceneSessions() override {}
    // Portrait only, for every window.
    int supportedInterfaceOrientationsForWindow(Window*) override { return Window::OrientationMaskPortrait; }
};
