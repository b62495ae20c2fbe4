#pragma once
// Pending-edit flags that outlive an editor: set by a feature when it changes
// the movie or the overlay, cleared by the Done or Cancel that consumes it.
// All clear at process start. (`musicChanged` belongs to each editor.)
struct EditorFlags {
    bool frameChanged = false;
    bool transitionChanged = false;
    bool themeChanged = false;
    bool stickersChanged = false;
    bool textChanged = false;
    bool filterChanged = false;
    bool glitterChanged = false;

    // Clears every flag.
    void reset() { *this = EditorFlags(); }
};

// The process's one set of flags.
inline EditorFlags editorFlags;
