/*
 * Plays a sorted list of segments as one continuous run of samples. The constructor turns the
 * wanted range into sample indexes; read() then moves position_ towards end_, giving silence in
 * gaps and otherwise sound from the decoder that enterSegment() opens for the current segment.
 * Position and current segment only move forward.
 */
#include "platform/media/AudioTimeline.h"

#include <algorithm>

AudioTimeline::AudioTimeline(std::vector<TrackSegment> segments, MediaTime offset, MediaTime duration)
    : segments_(std::move(segments)), position_(sampleAt(offset)), end_(sampleAt(offset + duration)) {
    std::sort(segments_.begin(), segments_.end(),
              [](const TrackSegment& a, const TrackSegment& b) { return a.at < b.at; });
}

int64_t AudioTimeline::sampleAt(const MediaTime& time) {
    if (!time.isNumeric()) return 0;
    return av_rescale(time.value(), sampleRate, time.timescale());
}

// One call stops at the next segment edge, so a short count is not the end. For a positive count,
// 0 means the end or an error.
int AudioTimeline::read(float* left, float* right, int count) {
    count = int(std::min<int64_t>(count, end_ - position_));
    if (count <= 0 || !error().isEmpty()) return 0;
    while (current_ < segments_.size() && sampleAt(segments_[current_].end()) <= position_)
        ++current_;
    int64_t until = end_;
    if (current_ < segments_.size()) {
        const int64_t start = sampleAt(segments_[current_].at);
        // In a gap, stop where the segment starts: at position 900 with a start at 1000, a request
        // for 512 samples yields 100.
        until = position_ < start ? start : sampleAt(segments_[current_].end());
        if (position_ >= start && !enterSegment(current_)) return 0;
    }
    count = int(std::min<int64_t>(count, until - position_));
    int got = 0;
    if (decoderSegment_ == current_ && current_ < segments_.size() &&
        position_ >= sampleAt(segments_[current_].at)) {
        got = decoder_->read(left, right, count);
        if (got < count && !decoder_->error().isEmpty()) {
            fail(decoder_->error()); // a source that cannot be read is no silence
            return 0;
        }
    }
    // A gap, or a source that ran out before its range ended: silence.
    std::fill(left + got, left + count, 0.0f);
    std::fill(right + got, right + count, 0.0f);
    position_ += count;
    return count;
}

bool AudioTimeline::enterSegment(size_t index) {
    if (decoderSegment_ == index) return true;
    const TrackSegment& segment = segments_[index];
    decoder_ = std::make_unique<AudioFileDecoder>(segment.source, segment.streamIndex);
    // Start inside the segment when the timeline starts in its middle.
    const MediaTime into = MediaTime(position_, sampleRate) - segment.at;
    if (!decoder_->isOpen() || !decoder_->seek(segment.sourceRange.start + std::max(into, MediaTime::zero())))
        return fail(decoder_->error());
    // Recorded only once the seek has succeeded, so later reads continue this decoder without
    // seeking again.
    decoderSegment_ = index;
    return true;
}
