#pragma once
// The sound of a track built from segments: each segment's source range
// decoded in turn at its place, silence in the gaps, cut to the sample at
// `duration`.
#include "platform/media/AudioFileDecoder.h"
#include "platform/media/TrackSegment.h"

#include <memory>
#include <vector>

class AudioTimeline : public AudioSource, public Fallible {
  public:
    // `offset` is the timeline time that the stream starts at (an export's range start).
    AudioTimeline(std::vector<TrackSegment> segments, MediaTime offset, MediaTime duration);

    int read(float* left, float* right, int count) override;
    QString error() const override { return Fallible::error(); }

    // The time as a sample index, rounded to the nearest sample.
    static int64_t sampleAt(const MediaTime& time);

  private:
    bool enterSegment(size_t index);

    std::vector<TrackSegment> segments_;
    int64_t position_ = 0; // timeline sample index
    int64_t end_ = 0;
    size_t current_ = 0;
    std::unique_ptr<AudioFileDecoder> decoder_;
    size_t decoderSegment_ = SIZE_MAX;
};
