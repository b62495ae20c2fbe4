#pragma once
// Pending-edit flags that outlive an editor: set by a feature when it changes
// the movie or the overlay, cleared by the Done or Cancel that consumes it.
// All clear at process start. (`musicChanged` belongs to each editor.)
namespace EditorFlags {
inline bool frameChanged = false;
inline bool transitionChanged = false;
inline bool themeChanged = false;
inline bool stickersChanged = false;
inline bool textChanged = false;
inline bool filterChanged = false;
inline bool glitterChanged = false;
} // namespace EditorFlags
