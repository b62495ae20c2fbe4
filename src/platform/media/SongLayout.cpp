/*
 * Builds the sound of a looped song as timeline segments that all read the song's first audio
 * track. loopedPieces() works out the places and lengths, and makeSongSource() turns them into an
 * AudioTimeline, wrapped in a FadeOut when there is something to fade.
 */
#include "platform/media/SongLayout.h"

#include "platform/media/Asset.h"
#include "platform/media/AudioTimeline.h"
#include "platform/media/FadeOut.h"

namespace SongLayout {

std::vector<MediaTimeRange> loopedPieces(const MediaTime& songDuration, const MediaTime& movieDuration) {
    std::vector<MediaTimeRange> pieces;
    if (!(songDuration > MediaTime::zero()) || !(movieDuration > MediaTime::zero())) return pieces;
    for (MediaTime t = MediaTime::zero(); t < movieDuration;) {
        // Cuts the piece that would pass the movie's end: a 10 s song under a 25 s movie gives
        // pieces at 0, 10 and 20 s, lasting 10, 10 and 5 s.
        const MediaTime length = t + songDuration > movieDuration ? movieDuration - t : songDuration;
        pieces.push_back({t, length});
        t = t + length;
    }
    return pieces;
}

Result<std::unique_ptr<AudioSource>> makeSongSource(const Url& song, const MediaTime& movieDuration,
                                                    double fadeOutSeconds) {
    const auto asset = UrlAsset::assetWithURL(song);
    const auto tracks = asset->tracksWithMediaType(MediaType::Audio);
    if (tracks.empty())
        return failure(asset->error().isEmpty() ? "No sound in " + song.path() : asset->error());
    const AssetTrack& track = *tracks.front();
    std::vector<TrackSegment> segments;
    for (const MediaTimeRange& piece : loopedPieces(track.timeRange().duration, movieDuration))
        segments.push_back(
            {song, track.streamIndex(), {track.timeRange().start, piece.duration}, piece.start});
    auto timeline = std::make_unique<AudioTimeline>(std::move(segments), MediaTime::zero(), movieDuration);
    const int64_t end = AudioTimeline::sampleAt(movieDuration);
    // Rounded to the nearest sample and capped at the movie's length, so a longer fade covers the
    // whole movie.
    const int64_t fade = std::min<int64_t>(end, int64_t(fadeOutSeconds * AudioSource::sampleRate + 0.5));
    if (fade <= 0) return std::unique_ptr<AudioSource>(std::move(timeline));
    return std::unique_ptr<AudioSource>(std::make_unique<FadeOut>(std::move(timeline), end, fade));
}

} // namespace SongLayout
