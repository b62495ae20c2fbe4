#pragma once
// The readers the fuzz targets drive, one per kind of outside file the app
// opens: photos, GIF animations, lookup images, movies, songs and greeting
// project files. Each writes
// the bytes to a file and reads it through the app's own entry point, exactly
// as the app would; the replay test runs the same readers over the inputs kept
// in tests/fuzz-regressions/.
#include "platform/foundation/Result.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

namespace inputreaders {

// "photo", "gif", "lookup", "movie", "project", "song".
QStringList kinds();

// The files a project file read as kind "project" finds beside it (relative to its
// folder), so that the photos and the song it names can exist; the seeds name them.
const QStringList& projectNeighbours();

// Reads `bytes` as an input of `kind` from a file in `folder`. Done when the
// reader accepted it, or the reader's error when it refused it.
Done read(const QString& kind, const QByteArray& bytes, const QDir& folder);

} // namespace inputreaders
