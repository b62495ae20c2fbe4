#pragma once
// Makes a movie fit a size, for sending in a message: its pictures are encoded again in two passes
// at the average bit rate that fills the size beside its sound (copied as it is stored); the
// picture is scaled down only when that rate falls below what its pixel size needs. A movie
// already small enough is kept as it is.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <cstdint>
#include <memory>

namespace MovieSizeFit {

struct Plan {
    bool keepsSource = false;  // already within the size: copied as it is
    int width = 0, height = 0; // of the pictures: the source's, unless scaled down
    int64_t videoBitRate = 0;  // bits per second of the pictures
    int64_t expectedBytes = 0; // what the new file will weigh, within a few percent
    int64_t otherBytes = 0;    // of it, the sound and the file's own tables
};

// What fitting `source` into `maxBytes` takes; fails on a file that is not a movie or a movie too
// long for the size.
Result<Plan> plan(const Url& source, int64_t maxBytes);

// The work of a fitting job: writes `destination` (replaced when it exists), never more than
// `maxBytes`, or nothing.
Done fitMovie(const Url& source, int64_t maxBytes, const Url& destination, MediaJob::Context& context);

// That work as a job, not yet started.
std::unique_ptr<MediaJob> makeJob(const Url& source, int64_t maxBytes, const Url& destination);

} // namespace MovieSizeFit
