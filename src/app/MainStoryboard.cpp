/*
 * Connects names with factories, so that screens and the scene can be made by identifier when they
 * are needed. The identifiers must match the strings given to Storyboard elsewhere, such as
 * "VideoTrimViewController" on the home screen, and the scene's name must match the one
 * AppDelegate returns.
 */
#include "MainStoryboard.h"

#include "AppDelegate.h"
#include "HomeViewController.h"
#include "SceneDelegate.h"
#include "editor/MusicCatViewController.h"
#include "editor/VideoViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "share/ShareViewController.h"
#include "trim/VideoTrimViewController.h"

namespace MainStoryboard {
void registerAll() {
    Storyboard::registerScreen("HomeViewController", [] { return std::make_shared<HomeViewController>(); });
    Storyboard::registerScreen("VideoViewController", [] { return std::make_shared<VideoViewController>(); });
    Storyboard::registerScreen("MusicCatViewController",
                               [] { return std::make_shared<MusicCatViewController>(); });
    Storyboard::registerScreen("ShareViewController", [] { return std::make_shared<ShareViewController>(); });
    Storyboard::registerScreen("VideoTrimViewController",
                               [] { return std::make_shared<VideoTrimViewController>(); });
    Application::registerSceneConfiguration("Default Configuration",
                                            {[] { return std::make_unique<SceneDelegate>(); },
                                             [] {
                                                 // The home screen is looked up when this factory
                                                 // runs, not at registration, and each run makes a
                                                 // new screen in a new navigation stack.
                                                 return std::make_shared<NavigationController>(
                                                     Storyboard::instantiate("HomeViewController"));
                                             }});
}
} // namespace MainStoryboard
