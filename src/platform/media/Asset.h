#pragma once
// Movies and sound files as assets made of tracks. A track's media is a list of
// segments of files; a file's own track is a single segment of itself.
#include "platform/foundation/AffineTransform.h"
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/TrackSegment.h"

#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

enum class MediaType { Video, Audio };

constexpr int kInvalidTrackID = 0;

class AssetTrack {
  public:
    virtual ~AssetTrack() = default;

    int trackID() const { return trackID_; }
    MediaType mediaType() const { return mediaType_; }
    // Size of the stored pictures, before the preferred transform.
    QSizeF naturalSize() const { return naturalSize_; }
    // How the pictures are meant to be shown (a quarter turn for portrait phone movies);
    // maps stored picture pixels (origin top left) to display pixels.
    AffineTransform preferredTransform() const { return preferredTransform_; }
    float nominalFrameRate() const { return nominalFrameRate_; }
    virtual MediaTimeRange timeRange() const { return timeRange_; }
    const std::vector<TrackSegment>& segments() const { return segments_; }
    // The stream in its file (file tracks only).
    int streamIndex() const { return segments_.empty() ? -1 : segments_.front().streamIndex; }

  protected:
    AssetTrack(int trackID, MediaType type) : trackID_(trackID), mediaType_(type) {}
    friend class UrlAsset;

    int trackID_;
    MediaType mediaType_;
    QSizeF naturalSize_;
    AffineTransform preferredTransform_;
    float nominalFrameRate_ = 0;
    MediaTimeRange timeRange_{MediaTime::zero(), MediaTime::zero()};
    std::vector<TrackSegment> segments_;
};

// One frame of the track at its nominal rate; 1/30 s when the rate is unknown.
MediaTime frameDurationOf(const AssetTrack& track);

class Asset {
  public:
    virtual ~Asset() = default;

    virtual MediaTime duration() const = 0;
    virtual std::vector<std::shared_ptr<AssetTrack>> tracks() const = 0;
    // Tracks of one kind, in file order.
    std::vector<std::shared_ptr<AssetTrack>> tracksWithMediaType(MediaType type) const;
    // Why a file could not be read; empty otherwise.
    virtual QString error() const { return {}; }
};

// A media file. One that is missing, truncated or not media has no tracks and an error.
class UrlAsset : public Asset, private Fallible {
  public:
    static std::shared_ptr<UrlAsset> assetWithURL(const Url& url);

    const Url& url() const { return url_; }
    MediaTime duration() const override { return duration_; }
    std::vector<std::shared_ptr<AssetTrack>> tracks() const override { return tracks_; }
    QString error() const override { return Fallible::error(); }

  private:
    explicit UrlAsset(const Url& url);
    bool read();

    Url url_;
    MediaTime duration_ = MediaTime::zero();
    std::vector<std::shared_ptr<AssetTrack>> tracks_;
};
