#pragma once
// The beats of a sound file of the user's own, tracked once per file: a file tracked before (same
// path, size and modification time) is answered from memory. Tracking takes a second or two, so
// the GUI thread asks with find(), which runs it as a MediaJob on the job pool and answers on the
// asking thread; a job's thread or the command line may call ofFile() directly.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/BeatMap.h"

#include <functional>
#include <memory>

namespace SongBeats {

// The beats of `song`, tracked now unless known; fails when the file cannot be read. Blocks: never
// on the GUI thread. `cancelled` is asked now and then.
Result<BeatMap> ofFile(const Url& song, const std::function<bool()>& cancelled = {});

// The beats of `song`, found on the job pool: `done` runs once on the calling thread (which needs
// an event loop) with the map, which may say "no clear beat", or the reason the file cannot be
// read. The job is started; destroying it cancels it and `done` is not called.
using Completion = std::function<void(const Result<BeatMap>& beats)>;
std::unique_ptr<MediaJob> find(const Url& song, Completion done);

// Forgets every tracked file (tests).
void forgetAll();
// How many files were tracked (not answered from memory) since the process started (tests).
int trackedCount();

} // namespace SongBeats
