#pragma once
// Draws the output pictures of a video composition: the tracks' decoded frames
// placed by their layer instructions, then, with an animation tool, the layer
// tree around them. Layer contents are scaled once and cached.
//
// Where one track fills the picture untouched (its pictures at the output size,
// the identity transform, the video layer over the whole output at full
// opacity), coverDecodedFrame() skips RGB altogether: the layers drawn above the
// video become one overlay, made once for each combination of contents shown,
// that is laid over the decoded picture in YUV.
#include "platform/media/FFmpeg.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/YuvOverlay.h"

#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class VideoCompositor {
  public:
    explicit VideoCompositor(VideoComposition composition);

    // Output size in pixels (the render size, rounded to even numbers for the encoder).
    int width() const { return video_.width(); }
    int height() const { return video_.height(); }

    // The picture at composition time `time`; `frameForTrack` gives the decoded picture
    // of a track at that time, or null where the track has none. The image (opaque
    // RGBA8888) stays valid until the next call.
    using FrameSource = std::function<const AVFrame*(int trackID)>;
    const QImage& render(const MediaTime& time, const FrameSource& frameForTrack);

    // The same picture as render() as a YUV420P frame, valid until the next call,
    // when the composition allows it at `time`; null otherwise (use render()).
    const AVFrame* coverDecodedFrame(const MediaTime& time, const FrameSource& frameForTrack);

  private:
    const VideoCompositionInstruction* instructionAt(const MediaTime& time) const;
    void drawTrack(QImage& canvas, const AVFrame* frame, const AffineTransform& transform);
    // Draws a layer and its sublayers; in the overlay pass, only what lies above the video picture.
    void drawLayer(QPainter& painter, const Layer& layer, double superlayerHeight, double seconds);
    const QImage& scaledContents(const QImage& image, QSize size, ContentsGravity gravity);
    // Whether the video layer and every layer around it fill the output, shown in full.
    bool videoFillsOutput() const;
    // The overlay of the layers above the video at `seconds`, made or found in the cache.
    const YuvOverlay* overlayAt(double seconds, AVColorSpace space);

    VideoComposition composition_;
    QImage video_;  // the tracks' pictures
    QImage output_; // the layer tree around them
    QImage scaled_; // one track's picture after scaling
    ffmpeg::SwsPtr scaler_;
    std::map<std::tuple<qint64, int, int, int>, QImage> contentsCache_;
    size_t contentsCacheBytes_ = 0;

    bool aboveVideoOnly_ = false; // drawLayer's overlay pass
    bool videoDrawn_ = false;     // drawLayer has passed the video layer
    bool videoFillsOutput_ = false;
    std::optional<WritablePicture> covered_;
    QImage above_; // the layers above the video, drawn for an overlay
    // Overlays by the contents every layer shows (and the colour space).
    std::map<std::vector<qint64>, YuvOverlay> overlays_;
    size_t overlayBytes_ = 0;
};
