/*
 * Derives the render size, frame duration and one full-length instruction from an asset's first
 * video track; an asset without one keeps the struct's defaults and gets no instruction.
 */
#include "platform/media/VideoComposition.h"

extern "C" {
#include <libavutil/rational.h>
}

VideoComposition VideoComposition::videoCompositionWithPropertiesOfAsset(const Asset& asset) {
    VideoComposition composition;
    const auto tracks = asset.tracksWithMediaType(MediaType::Video);
    if (tracks.empty()) return composition;
    const AssetTrack& track = *tracks.front();
    composition.renderSize = track.preferredTransform().applyToSize(track.naturalSize());
    if (track.nominalFrameRate() > 0) {
        // A rate of 25 gives 0.04, which is stored as 1/25 s.
        const AVRational frame = av_d2q(1.0 / track.nominalFrameRate(), 1000000);
        composition.frameDuration = MediaTime(frame.num, frame.den);
    }
    composition.instructions.push_back(
        {{MediaTime::zero(), asset.duration()}, {{track.trackID(), track.preferredTransform()}}});
    return composition;
}
