/*
 * Maps a time on the track's timeline to a time in the file behind the segment that covers it, and
 * asks that file's reader for the picture. Readers are opened on first use and kept, so segments
 * cut from the same stream of a file share one decoder and its position.
 */
#include "platform/media/TrackFrameSource.h"

const AVFrame* TrackFrameSource::frameAt(const MediaTime& requested, MediaTime* frameTime) {
    const std::vector<TrackSegment>& segments = track_->segments();
    // Pictures that start a little after the movie (a first frame at 7 ms): the first stands in before it.
    const MediaTime time =
        !segments.empty() && requested >= MediaTime::zero() && requested < segments.front().at
            ? segments.front().at
            : requested;
    for (const TrackSegment& segment : segments) {
        if (time < segment.at || time >= segment.end()) continue;
        VideoFrameReader* reader = readerFor(segment);
        if (!reader) return nullptr;
        // A segment placed at 10 s with a source range from 4 s: time 12 s reads the file at 6 s,
        // and a picture starting there at 5.9 s is reported as 11.9 s.
        const MediaTime sourceTime = segment.sourceRange.start + (time - segment.at);
        MediaTime shown;
        const AVFrame* frame = reader->frameAt(sourceTime, &shown);
        if (!frame)
            fail(reader->error());
        else if (frameTime)
            *frameTime = segment.at + (shown - segment.sourceRange.start);
        return frame;
    }
    return nullptr;
}

VideoFrameReader* TrackFrameSource::readerFor(const TrackSegment& segment) {
    for (const auto& reader : readers_)
        if (reader->url() == segment.source && reader->streamIndex() == segment.streamIndex)
            return reader.get();
    auto reader = std::make_unique<VideoFrameReader>(segment.source, segment.streamIndex);
    if (!reader->isOpen()) {
        fail(reader->error());
        return nullptr;
    }
    readers_.push_back(std::move(reader));
    return readers_.back().get();
}
