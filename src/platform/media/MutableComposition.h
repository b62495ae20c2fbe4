#pragma once
// An asset assembled from pieces of other assets' tracks, for export.
#include "platform/foundation/Result.h"
#include "platform/media/Asset.h"

class CompositionTrack : public AssetTrack {
  public:
    CompositionTrack(int trackID, MediaType type) : AssetTrack(trackID, type) {}

    // Inserts `range` of `source` at `at`, moving what lies at or after `at` later by
    // the range's length. The range must start inside the source track's range (or at
    // zero when the track starts a little later) and
    // be longer than zero; a range running past the source's end shows the last
    // picture (or silence) for the rest. Fails otherwise.
    Done insertTimeRange(const MediaTimeRange& range, const AssetTrack& source, const MediaTime& at);
    void setPreferredTransform(const AffineTransform& transform) { preferredTransform_ = transform; }
    // From time zero to the end of the last piece.
    MediaTimeRange timeRange() const override;
};

class MutableComposition : public Asset {
  public:
    static std::shared_ptr<MutableComposition> composition() {
        return std::make_shared<MutableComposition>();
    }

    // A new empty track; kInvalidTrackID lets the composition choose the identifier.
    // Null when the preferred identifier is taken.
    std::shared_ptr<CompositionTrack> addMutableTrack(MediaType type, int preferredTrackID = kInvalidTrackID);

    MediaTime duration() const override;
    std::vector<std::shared_ptr<AssetTrack>> tracks() const override;

  private:
    std::vector<std::shared_ptr<CompositionTrack>> tracks_;
};
