#pragma once
// The decoded picture of a video track at any time of the track's timeline,
// following its segments into their files.
#include "platform/media/Asset.h"
#include "platform/media/VideoFrameReader.h"

#include <memory>
#include <vector>

class TrackFrameSource : public Fallible {
  public:
    explicit TrackFrameSource(std::shared_ptr<AssetTrack> track) : track_(std::move(track)) {}

    const AssetTrack& track() const { return *track_; }
    // The picture at `time`; null where no segment lies or when decoding failed (see error()).
    // Before the first segment (from zero on), its first picture.
    const AVFrame* frameAt(const MediaTime& time, MediaTime* frameTime = nullptr);

  private:
    VideoFrameReader* readerFor(const TrackSegment& segment);

    std::shared_ptr<AssetTrack> track_;
    std::vector<std::unique_ptr<VideoFrameReader>> readers_;
};
