#pragma once
// How the pictures of a movie written from a track are timed.
#include "platform/foundation/MediaTime.h"
#include "platform/media/Asset.h"

// One frame at the track's nominal rate; 1/30 s when the rate is unknown.
MediaTime frameDurationOf(const AssetTrack& track);
// How many frames of `frameDuration` fill `duration`, rounded to the nearest.
int64_t frameCountFor(const MediaTime& duration, const MediaTime& frameDuration);
