#pragma once
// How the pictures of an export are drawn: the render size, the frame rate,
// per time range which tracks are drawn with which transform, and optionally an
// animation tool that draws the movie into a layer of a layer tree.
#include "platform/foundation/AffineTransform.h"
#include "platform/foundation/MediaTime.h"
#include "platform/media/Asset.h"
#include "platform/media/Layer.h"

#include <QSizeF>
#include <memory>
#include <vector>

struct VideoCompositionLayerInstruction {
    int trackID = kInvalidTrackID;
    // Maps the track's stored picture pixels (origin top left, y down) to render
    // pixels (origin top left, y down), as the transform set at time zero.
    AffineTransform transform;

    static VideoCompositionLayerInstruction forTrack(const AssetTrack& track) {
        return {track.trackID(), {}};
    }
    void setTransform(const AffineTransform& t, const MediaTime& /*atTime: only time zero is used*/) {
        transform = t;
    }
};

struct VideoCompositionInstruction {
    MediaTimeRange timeRange;
    // The first instruction's track is drawn on top.
    std::vector<VideoCompositionLayerInstruction> layerInstructions;
};

// Draws the movie's picture into `videoLayer`, which lies somewhere in the tree of
// `parentLayer`; the parent layer's tree is the output picture.
struct AnimationTool {
    std::shared_ptr<Layer> videoLayer;
    std::shared_ptr<Layer> parentLayer;

    static AnimationTool postProcessingAsVideoLayer(std::shared_ptr<Layer> videoLayer,
                                                    std::shared_ptr<Layer> parentLayer) {
        return {std::move(videoLayer), std::move(parentLayer)};
    }
};

struct VideoComposition {
    QSizeF renderSize;
    MediaTime frameDuration{1, 30};
    double renderScale = 1.0; // kept for callers; the output is always renderSize
    std::vector<VideoCompositionInstruction> instructions;
    std::shared_ptr<AnimationTool> animationTool;

    // Shows an asset as a player would: render size = the first video track's natural
    // size turned by its preferred transform, frame duration = one frame at its nominal
    // rate (1/30 s when unknown), one instruction over the whole asset drawing that
    // track with its preferred transform.
    static VideoComposition videoCompositionWithPropertiesOfAsset(const Asset& asset);
};
