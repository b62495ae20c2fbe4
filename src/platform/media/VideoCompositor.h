#pragma once
// Draws the output pictures of a video composition: the tracks' decoded frames
// placed by their layer instructions, then, with an animation tool, the layer
// tree around them. Layer contents are scaled once and cached.
#include "platform/media/FFmpeg.h"
#include "platform/media/VideoComposition.h"

#include <QImage>
#include <functional>
#include <map>
#include <tuple>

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

  private:
    const VideoCompositionInstruction* instructionAt(const MediaTime& time) const;
    void drawTrack(QImage& canvas, const AVFrame* frame, const AffineTransform& transform);
    void drawLayer(QPainter& painter, const Layer& layer, double superlayerHeight, double seconds);
    const QImage& scaledContents(const QImage& image, QSize size, ContentsGravity gravity);

    VideoComposition composition_;
    QImage video_;  // the tracks' pictures
    QImage output_; // the layer tree around them
    QImage scaled_; // one track's picture after scaling
    ffmpeg::SwsPtr scaler_;
    std::map<std::tuple<qint64, int, int, int>, QImage> contentsCache_;
};
