#pragma once
#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"

class AppDelegate : public ApplicationDelegate {
  public:
    bool didFinishLaunching() override {
        // The screens ask for the bundle's fonts without waiting: have them ready early.
        Fonts::registerAllInBackground();
        return true;
    }
    SceneConfiguration configurationForConnectingSceneSession(const SceneSession& session) override {
        return {"Default Configuration", session.role};
    }
    void didDiscardSceneSessions() override {}
    // Portrait only, for every window.
    int supportedInterfaceOrientationsForWindow(Window*) override { return Window::OrientationMaskPortrait; }
};
