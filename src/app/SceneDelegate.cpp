/*
 * Shares the window of a connecting window scene with the application delegate, and after each
 * activation requests tracking authorization and logs the answer.
 */
#include "SceneDelegate.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TrackingAuthorization.h"

void SceneDelegate::sceneWillConnectToSession(Scene& scene, const SceneSession&) {
    if (!scene.isWindowScene) return;
    // When several window scenes connect, the delegate keeps the window of the latest.
    if (auto* app = Application::delegate()) app->window = window;
}

void SceneDelegate::sceneDidBecomeActive() {
    // The delayed call captures nothing, so it doesn't depend on this delegate still being there.
    dispatch::after(0.2, [] {
        TrackingAuthorization::requestTrackingAuthorization(
            [](int status) { Log::line(trackingStatusLine(status)); });
    });
}

QString SceneDelegate::trackingStatusLine(int status) {
    switch (status) {
    case TrackingAuthorization::NotDetermined:
        return "Not Determined";
    case TrackingAuthorization::Restricted:
        return "Restricted";
    case TrackingAuthorization::Denied:
        return "Denied";
    // This platform has no advertising identifier to print after it.
    case TrackingAuthorization::Authorized:
        return "Authorized";
    default:
        return "Unknown";
    }
}
