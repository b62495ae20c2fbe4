/*
 * Builds tracks as lists of segments, each mapping a stretch of a source stream to a place on the
 * composition's timeline; no media is read or copied here. An insertion cuts the source track's
 * segments to the wanted range, opens a gap in its own list at the insertion time and drops the
 * cut pieces into it. Durations are worked out from the segments on each call, so they follow
 * every insertion. An insertion that fails leaves the track as it was, since the new list replaces
 * the old one only after the last check.
 */
#include "platform/media/MutableComposition.h"

#include <algorithm>

Done CompositionTrack::insertTimeRange(const MediaTimeRange& range, const AssetTrack& source,
                                       const MediaTime& at) {
    if (source.mediaType() != mediaType_) return failure("The source track holds another kind of media");
    if (!range.isValid() || !(range.duration > MediaTime::zero()) || !at.isNumeric() ||
        at < MediaTime::zero())
        return failure("Invalid time range " + QString::fromStdString(range.start.toString()) + " + " +
                       QString::fromStdString(range.duration.toString()));
    const MediaTimeRange sourceRange = source.timeRange();
    // Files whose first sample starts a little after zero (an MP3's encoder delay) still
    // count from zero, as callers do.
    if (range.start < std::min(sourceRange.start, MediaTime::zero()) || range.start >= sourceRange.end())
        return failure("The time range lies outside the source track");

    // Pieces of the source track that the range covers, placed from `at` on.
    std::vector<TrackSegment> inserted;
    for (const TrackSegment& piece : source.segments()) {
        const MediaTime from = std::max(range.start, piece.at);
        // The last piece is stretched to the range's end even when its own media stops sooner:
        // with a track ending at 10 s, a range from 8 s lasting 5 s gives a 5 s piece.
        const bool last = &piece == &source.segments().back();
        const MediaTime to = last ? range.end() : std::min(range.end(), piece.end());
        if (!(from < to)) continue;
        // Moves the source start by as much as is cut off the front. A piece at 4 s reading from
        // 20 s, with a range from 6 s inserted at 1 s, gives a piece reading from 22 s and placed
        // at 1 s.
        inserted.push_back({piece.source,
                            piece.streamIndex,
                            {piece.sourceRange.start + (from - piece.at), to - from},
                            at + (from - range.start)});
    }
    if (inserted.empty()) return failure("The time range lies outside the source track");

    // Split a piece that straddles `at`, then move everything from `at` on.
    std::vector<TrackSegment> result;
    for (const TrackSegment& piece : segments_) {
        // Inserting 3 s at 4 s into a piece from 0 to 10 s leaves a head of 0 to 4 s and a 6 s
        // tail that reads on from 4 s into the media and ends up at 7 s.
        if (piece.at < at && piece.end() > at) {
            TrackSegment head = piece, tail = piece;
            head.sourceRange.duration = at - piece.at;
            tail.sourceRange.start = piece.sourceRange.start + head.sourceRange.duration;
            tail.sourceRange.duration = piece.end() - at;
            tail.at = at;
            result.push_back(head);
            result.push_back(tail);
        } else {
            result.push_back(piece);
        }
    }
    for (TrackSegment& piece : result)
        if (piece.at >= at) piece.at = piece.at + range.duration;
    // Added only after the shift above, or the new pieces would be moved out of their own gap.
    result.insert(result.end(), inserted.begin(), inserted.end());
    // Time order matters when this track is itself a source: the last segment in the list is the
    // one taken to be stretched.
    std::sort(result.begin(), result.end(),
              [](const TrackSegment& a, const TrackSegment& b) { return a.at < b.at; });
    segments_ = std::move(result);

    // The first source with a size sets the track's size and frame rate; later insertions leave
    // them alone.
    if (mediaType_ == MediaType::Video && naturalSize_.isEmpty()) {
        naturalSize_ = source.naturalSize();
        nominalFrameRate_ = source.nominalFrameRate();
    }
    return {};
}

MediaTimeRange CompositionTrack::timeRange() const {
    MediaTime end = MediaTime::zero();
    for (const TrackSegment& piece : segments_)
        end = std::max(end, piece.end());
    return {MediaTime::zero(), end};
}

std::shared_ptr<CompositionTrack> MutableComposition::addMutableTrack(MediaType type, int preferredTrackID) {
    auto taken = [&](int id) {
        return std::any_of(tracks_.begin(), tracks_.end(),
                           [id](const auto& t) { return t->trackID() == id; });
    };
    if (preferredTrackID != kInvalidTrackID && taken(preferredTrackID)) return nullptr;
    int id = preferredTrackID;
    // Takes the lowest free identifier from 1 up: with 1 and 3 in use, the new track gets 2.
    if (id == kInvalidTrackID)
        for (id = 1; taken(id); ++id) {
        }
    tracks_.push_back(std::make_shared<CompositionTrack>(id, type));
    return tracks_.back();
}

MediaTime MutableComposition::duration() const {
    MediaTime end = MediaTime::zero();
    for (const auto& track : tracks_)
        end = std::max(end, track->timeRange().end());
    return end;
}

std::vector<std::shared_ptr<AssetTrack>> MutableComposition::tracks() const {
    // The list is a copy but the tracks in it are shared, so a later insertion shows through
    // tracks handed out earlier.
    return {tracks_.begin(), tracks_.end()};
}
