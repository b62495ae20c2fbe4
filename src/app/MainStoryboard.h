#pragma once
// Registers the app's screens under their storyboard identifiers and the
// "Default Configuration" scene (a navigation stack around the home screen).
namespace MainStoryboard {
void registerAll();
} // namespace MainStoryboard
