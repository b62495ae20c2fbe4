/*
 * Rebuilds a movie as a composition of its first video and first audio track, lays an animated GIF
 * over the pictures through a layer tree, and exports the result to a temporary QuickTime file.
 * The composition, the render size and the layers are prepared before the session starts. Every
 * early failure is logged and returns null without calling the completion, so callers must check
 * the returned session as well.
 */
#include "platform/media/ThemeExport.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/GifAnimation.h"
#include "platform/media/MutableComposition.h"

#include <QSizeF>

namespace {

// Exact comparison with the two plain 90° rotations, (a, b, c, d) = (0, 1, -1, 0) and (0, -1, 1,
// 0). Half turns and mirrors give false; a half turn keeps width and height as they are.
bool isQuarterTurn(const AffineTransform& t) {
    return t.a == 0 && ((t.b == 1 && t.c == -1 && t.d == 0) || (t.b == -1 && t.c == 1 && t.d == 0));
}

// The layer tree: a background, the video with the GIF layer over all of it, and an empty top layer.
std::shared_ptr<AnimationTool> themeLayers(QSizeF renderSize, const Url& gifFile) {
    // Every layer gets this same frame, so the GIF covers the whole rendered picture, already in
    // its upright size.
    const QRectF whole(QPointF(0, 0), renderSize);
    auto background = Layer::layer(), video = Layer::layer(), gif = Layer::layer(), top = Layer::layer(),
         parent = Layer::layer();
    background->frame = video->frame = gif->frame = top->frame = parent->frame = whole;
    background->contentsGravity = ContentsGravity::ResizeAspectFill;
    // Without a GIF, or when it yields no animation, the layer stays bare and the export goes on
    // without it.
    if (!gifFile.isEmpty())
        if (std::optional<KeyframeAnimation> animation = makeGifAnimation(gifFile))
            gif->addAnimation(*animation, "contents");
    // The GIF hangs under the video layer, not beside it. The parent's children are added back to
    // front, so the background must come first and the top layer last.
    video->addSublayer(gif);
    parent->addSublayer(background);
    parent->addSublayer(video);
    parent->addSublayer(top);
    return std::make_shared<AnimationTool>(AnimationTool::postProcessingAsVideoLayer(video, parent));
}

} // namespace

std::shared_ptr<AssetExportSession> startThemeExport(const Url& movie, const Url& gifFile,
                                                     ThemeExportCompletion completion) {
    const auto asset = UrlAsset::assetWithURL(movie);
    const auto videoTracks = asset->tracksWithMediaType(MediaType::Video);
    if (videoTracks.empty()) {
        Log::line("No video track to put the theme on in " + movie.path());
        return nullptr;
    }
    const auto& source = videoTracks.front();
    const MediaTimeRange whole{MediaTime::zero(), asset->duration()};
    auto composition = MutableComposition::composition();
    auto videoTrack = composition->addMutableTrack(MediaType::Video);
    if (!videoTrack || !videoTrack->insertTimeRange(whole, *source, MediaTime::zero())) {
        Log::line("Cannot put the pictures of " + movie.path() + " into the theme composition");
        return nullptr;
    }
    const auto audioTracks = asset->tracksWithMediaType(MediaType::Audio);
    // A silent movie is fine, but sound that exists and cannot be inserted fails the export rather
    // than dropping out unnoticed.
    if (!audioTracks.empty()) {
        auto audioTrack = composition->addMutableTrack(MediaType::Audio);
        if (!audioTrack || !audioTrack->insertTimeRange(whole, *audioTracks.front(), MediaTime::zero())) {
            Log::line("Cannot put the sound of " + movie.path() + " into the theme composition");
            return nullptr;
        }
    }
    const AffineTransform transform = source->preferredTransform();
    videoTrack->setPreferredTransform(transform);
    const QSizeF natural = source->naturalSize();
    // A quarter turn swaps the sides: a picture stored as 1920 × 1080 and shown upright renders at
    // 1080 × 1920. Without the swap the turned picture would not fit the frame.
    const QSizeF renderSize = isQuarterTurn(transform) ? natural.transposed() : natural;

    VideoComposition videoComposition;
    videoComposition.renderSize = renderSize;
    // Output runs at 30 frames a second, whatever the source's rate.
    videoComposition.frameDuration = MediaTime(1, 30);
    videoComposition.animationTool = themeLayers(renderSize, gifFile);
    VideoCompositionInstruction instruction;
    // One instruction spans the whole composition, so its length is read only after both tracks
    // are in.
    instruction.timeRange = {MediaTime::zero(), composition->duration()};
    auto layerInstruction = VideoCompositionLayerInstruction::forTrack(*videoTrack);
    // The layer instruction carries the turn into the rendered picture, matching the render size
    // chosen above.
    layerInstruction.setTransform(transform, MediaTime::zero());
    instruction.layerInstructions.push_back(layerInstruction);
    videoComposition.instructions.push_back(instruction);

    auto session = AssetExportSession::exportSessionWithAsset(composition, ExportPreset::HighestQuality);
    if (!session) {
        Log::line("Cannot export the themed movie of " + movie.path());
        return nullptr;
    }
    // A fresh UUID keeps exports that run at the same time from writing to one file.
    const Url output = Url::fileURLWithPath(Paths::temporaryDirectory() + Uuid::string() + ".mov");
    session->setVideoComposition(videoComposition);
    session->setOutputFileType(FileType::QuickTimeMovie);
    session->setOutputURL(output);
    // Captured as a raw pointer: a shared one held by the session's own job would keep the session
    // alive in a circle.
    AssetExportSession* exporting = session.get(); // owns the job whose completion this is
    session->exportAsynchronously([exporting, output, completion = std::move(completion)] {
        // Any status but Completed, cancelling included, hands over an empty location; the job
        // tells the reason.
        const bool done = exporting->status() == AssetExportSessionStatus::Completed;
        if (completion) completion(done ? output : Url(), *exporting->job());
    });
    return session;
}
