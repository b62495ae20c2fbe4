#pragma once
// A piece of a track: the media of `sourceRange` in stream `streamIndex` of
// the file `source`, placed at `at` on the track's own timeline.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Url.h"

struct TrackSegment {
    Url source;
    int streamIndex = -1;
    MediaTimeRange sourceRange;
    MediaTime at;

    MediaTime end() const { return at + sourceRange.duration; }
};
