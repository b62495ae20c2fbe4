#pragma once
// Still pictures of an asset's first video track at given times.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/media/Asset.h"
#include "platform/media/TrackFrameSource.h"

#include <QImage>
#include <memory>
#include <optional>

class AssetImageGenerator {
  public:
    explicit AssetImageGenerator(std::shared_ptr<Asset> asset);

    // Turn the picture upright with the track's preferred transform.
    bool appliesPreferredTrackTransform = false;
    // How far from the requested time the picture may be. The generator always
    // decodes the exact frame showing at the requested time, which every
    // tolerance allows; zero tolerances ask for exactly that.
    MediaTime requestedTimeToleranceBefore = MediaTime::positiveInfinity();
    MediaTime requestedTimeToleranceAfter = MediaTime::positiveInfinity();

    // The picture showing at `time` (RGB32). Fails when the time lies outside
    // [0, duration) or the file cannot be decoded; `actualTime` receives the start
    // time of the frame returned.
    Result<QImage> copyImageAtTime(const MediaTime& time, MediaTime* actualTime = nullptr);

  private:
    std::shared_ptr<Asset> asset_;
    std::optional<TrackFrameSource> frames_;
    ffmpeg::SwsPtr scaler_;
};
