#pragma once
// The app's folders. Each is created on demand and ends with '/'.
#include <QString>

namespace Paths {
QString temporaryDirectory(); // $TMPDIR/wishreel/
QString documentsDirectory(); // $XDG_DATA_HOME/wishreel/Documents/
QString homeDirectory();      // $HOME/
QString picturesDirectory();  // the user's Pictures folder (photo library)
QString videosDirectory();    // the user's Videos folder (movie library)
QString musicDirectory();     // the user's Music folder (music library)
} // namespace Paths
