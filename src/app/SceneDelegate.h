#pragma once
#include "platform/ui/Application.h"

class SceneDelegate : public WindowSceneDelegate {
  public:
    void sceneWillConnectToSession(Scene& scene, const SceneSession& session) override;
    void sceneDidDisconnect() override {}
    // Asks for tracking permission 0.2 s after every activation.
    void sceneDidBecomeActive() override;
    void sceneWillResignActive() override {}
    void sceneWillEnterForeground() override {}
    void sceneDidEnterBackground() override {}

    // The debug line for a tracking-authorization answer.
    static QString trackingStatusLine(int status);
};
