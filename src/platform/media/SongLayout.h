#pragma once
// Laying a song under a movie: from time zero, repeated end to end while it is
// shorter than the movie, the last repeat cut where the movie ends.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/AudioSource.h"

#include <memory>
#include <vector>

namespace SongLayout {

// Where each repeat goes on the movie's timeline; every repeat plays the song
// from its start for the range's duration. Empty when either length is not positive.
std::vector<MediaTimeRange> loopedPieces(const MediaTime& songDuration, const MediaTime& movieDuration);

// The song laid under a movie of `movieDuration`, fading to silence over the
// last `fadeOutSeconds`. Fails when the song cannot be read.
Result<std::unique_ptr<AudioSource>> makeSongSource(const Url& song, const MediaTime& movieDuration,
                                                    double fadeOutSeconds);

} // namespace SongLayout
