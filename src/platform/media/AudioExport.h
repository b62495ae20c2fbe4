#pragma once
// Giving a movie another sound: a song's sound exported to an M4A file of its
// own, a copy of a movie's pictures without their sound, and a song laid under
// such a copy from its first to its last picture. The movie copies take the
// H.264 pictures over as they are (only the song is encoded); pictures in any
// other format are encoded afresh. Every file is written under a temporary name
// and moved into place when whole, so a failed or cancelled job leaves none.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <memory>

class AssetExportSession;

namespace AudioExport {
// The reason given when no exporter can be made for a song.
QString unableToCreateExporter(const Url& song, const QString& why);

// Done when `song` holds sound that decodes; otherwise why not (a file that is
// not sound, one cut short, one without sound).
Done checkSong(const Url& song);

// An exporter (not started) that writes the whole of the song's sound as AAC
// into the M4A file `output`; none when the song holds no sound.
std::shared_ptr<AssetExportSession> exportAudioToM4A(const Url& song, const Url& output);

// A job (not started) that writes the movie's pictures, without any sound, to
// `output`, replacing a file there.
std::unique_ptr<MediaJob> exportVideoTrackOnly(const Url& movie, const Url& output);

// A job (not started) that writes `movie`'s pictures with `song` under them to
// `output`, replacing a file there. The song starts with the first picture and
// is repeated end to end while it is shorter than the movie; the last repeat is
// cut to the sample where the pictures end, fading out over the last
// `fadeOutSeconds`. The movie's own sound is dropped.
std::unique_ptr<MediaJob> mergeSongIntoMovie(const Url& movie, const Url& song, const Url& output,
                                             double fadeOutSeconds = 0);

// Where the app keeps these files: a new M4A under a fresh name in the
// temporary folder, and the silent copy and the merged movie under fixed names
// in the documents folder (an empty location when that folder cannot be made).
Url newSongExportURL();
Url silentCopyURL();
Url mergedMovieURL();
} // namespace AudioExport
