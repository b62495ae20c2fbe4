#pragma once
// A picture layer for the animation tool of a video composition: a frame, still
// contents or a keyframe animation of its contents, and sublayers drawn above it.
//
// Geometry is in render pixels with the origin at the BOTTOM LEFT and y growing
// upwards: a layer's frame is given in its superlayer's coordinates, so a frame
// (0, 0, w, h) sits in the superlayer's bottom-left corner. A layer's own
// contents are drawn upright (an image's top row at the layer's top edge).
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

// The time that stands for the start of the movie in an animation's beginTime
// (a beginTime of exactly zero would mean "now" on the original platform).
constexpr double kBeginTimeAtZero = 1e-100;

enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill };

// Steps through images over time: value i shows from keyTimes[i] (fractions of
// the duration, ascending, starting at 0) until the next key time.
struct KeyframeAnimation {
    QString keyPath = "contents";
    std::vector<QImage> values;
    std::vector<double> keyTimes;
    double duration = 0;   // seconds of one pass
    float repeatCount = 1; // passes; the largest float repeats for ever in practice
    double beginTime = kBeginTimeAtZero;
    bool removedOnCompletion = true;

    // The image showing at `seconds` of the movie; null before the start, after the end, or when empty.
    const QImage* valueAt(double seconds) const;
    // Its index in `values`; -1 when none shows.
    int indexAt(double seconds) const;
};

class Layer {
  public:
    static std::shared_ptr<Layer> layer() { return std::make_shared<Layer>(); }

    QRectF frame;
    QImage contents;
    ContentsGravity contentsGravity = ContentsGravity::Resize;
    double opacity = 1.0;
    bool hidden = false;

    void addSublayer(std::shared_ptr<Layer> sublayer) { sublayers_.push_back(std::move(sublayer)); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }

    // Only "contents" animations are drawn.
    void addAnimation(const KeyframeAnimation& animation, const QString& key);
    const KeyframeAnimation* contentsAnimation() const;

    // What the layer shows at `seconds`: the animation's value while it runs, else the still contents.
    const QImage& contentsAt(double seconds) const;

  private:
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::vector<std::pair<QString, KeyframeAnimation>> animations_;
};
