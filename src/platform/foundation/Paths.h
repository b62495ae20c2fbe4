#pragma once
// The app's folders. Each is created on demand and ends with '/'.
#include <QString>

namespace Paths {
// This run's own temporary folder, private to the user (mode 0700, owned by
// the user, checked on every call and made again when it is gone):
// $XDG_RUNTIME_DIR/wishreel/wishreel-<pid>-XXXXXX/ when the runtime folder is
// usable, else $TMPDIR/wishreel-<pid>-XXXXXX/ (/tmp without TMPDIR). Making it
// removes the folders that ended runs left there; a live run's are kept.
QString temporaryDirectory();
// Why this run's temporary folder cannot be made, in which folder, and what helps; empty while it
// can be. When it cannot, temporaryDirectory() names a place where nothing can be written.
QString temporaryDirectoryProblem();
// What to tell when the folder of `file` is missing: the reason above for a file meant for the
// temporary folder, else that the file has no folder.
QString missingFolderReason(const QString& file);
QString dataDirectory();      // $XDG_DATA_HOME/wishreel/ (~/.local/share when unset)
QString documentsDirectory(); // $XDG_DATA_HOME/wishreel/Documents/
QString homeDirectory();      // $HOME/
QString picturesDirectory();  // the user's Pictures folder (photo library)
QString videosDirectory();    // the user's Videos folder (movie library)
QString musicDirectory();     // the user's Music folder (music library)
} // namespace Paths
