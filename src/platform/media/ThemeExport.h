#pragma once
// Burns an animated GIF theme into a movie: the movie's first video track (turned
// by its preferred transform) and its sound, with the GIF playing in a loop over
// the whole picture, exported to a new UUID-named ".mov" in this run's temporary
// folder.
//
//   session = startThemeExport(movie, Bundle::urlForResource(selectedGif, "gif"),
//                              [](const Url& exported, const MediaJob& job) { ... });
//   ProgressHud::showJob(status, session->job());
//
// The session is shared (AssetExportSession's own ownership); the caller keeps it
// until the completion has run, and destroying it cancels the export. The
// completion runs on the calling thread with the new movie, or with an empty
// location when the export failed or was cancelled (the job tells why). A GIF
// that cannot be read leaves the picture without animation; the export still runs.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/AssetExportSession.h"

#include <functional>
#include <memory>

using ThemeExportCompletion = std::function<void(const Url& exported, const MediaJob& job)>;

// Null (and a log line) when the movie has no video track or no export can be made of it.
std::shared_ptr<AssetExportSession> startThemeExport(const Url& movie, const Url& gifFile,
                                                     ThemeExportCompletion completion);
