#pragma once
// Recolours every picture of a movie through a look, in one pass: each frame is
// decoded once, filtered and encoded once. The new movie keeps the source's
// pixel size, frame rate, orientation and length; its sound is the source's
// sound, copied as it is stored.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/media/LookupFilter.h"

#include <memory>

namespace MovieFilter {

// The work of a filter job: writes `destination` (replaced when it exists) or nothing.
Done filterMovie(const Url& source, const LookupFilter& look, const Url& destination,
                 MediaJob::Context& context);

// That work as a job, not yet started.
std::unique_ptr<MediaJob> makeJob(const Url& source, LookupFilter look, const Url& destination);

} // namespace MovieFilter
