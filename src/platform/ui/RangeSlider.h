#pragma once
// A horizontal control with two thumbs that pick lowerValue … upperValue inside
// minimumValue … maximumValue. It draws with three layers (the track under the
// two thumbs, the upper thumb on top), follows a drag of the thumb it started
// on, and sends valueChanged on every step of a drag. Dragging keeps the values
// inside the range and at least a gap apart; values the owner sets are stored
// as they are. Touches arrive as the mouse events Qt makes of them; the arrow
// keys move the thumb that has the keyboard focus.
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class RangeSlider;

// The track: a rounded bar in trackTintColor, the part between the thumbs in
// trackHighlightTintColor.
class RangeSliderTrackLayer : public QWidget {
  public:
    explicit RangeSliderTrackLayer(QWidget* parent) : QWidget(parent) {}
    QPointer<RangeSlider> rangeSlider;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A thumb: a rounded rectangle in thumbTintColor with a border, darkened while dragged.
// It takes the keyboard focus for its value ("Start" or "End" to a screen reader).
class RangeSliderThumbLayer : public QWidget {
  public:
    explicit RangeSliderThumbLayer(QWidget* parent);
    bool highlighted = false;
    QPointer<RangeSlider> rangeSlider;
    QColor strokeColor = Qt::gray;
    double lineWidth = 0.5;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class RangeSlider : public QWidget {
    Q_OBJECT
  public:
    explicit RangeSlider(QWidget* parent = nullptr);

    // Whether the latest drag started on the lower thumb (read by the owner).
    bool lowerLayerSelected = false;

    double minimumValue() const { return minimumValue_; }
    double maximumValue() const { return maximumValue_; }
    double lowerValue() const { return lowerValue_; }
    double upperValue() const { return upperValue_; }
    void setMinimumValue(double value);
    void setMaximumValue(double value);
    void setLowerValue(double value);
    void setUpperValue(double value);

    QColor trackTintColor() const { return trackTintColor_; }
    QColor trackHighlightTintColor() const { return trackHighlightTintColor_; }
    QColor thumbTintColor() const { return thumbTintColor_; }
    QColor thumbBorderColor() const { return thumbBorderColor_; }
    double thumbBorderWidth() const { return thumbBorderWidth_; }
    double curvaceousness() const { return curvaceousness_; }
    void setTrackTintColor(const QColor& color);
    void setTrackHighlightTintColor(const QColor& color);
    void setThumbTintColor(const QColor& color);
    void setThumbBorderColor(const QColor& color);
    void setThumbBorderWidth(double width);
    // Stored clamped to 0 (square corners) … 1 (fully rounded).
    void setCurvaceousness(double value);

    // The x of a value's centre in the control; the left end when the range is empty.
    double positionForValue(double value) const;
    // The gap kept between the two values while dragging, in value units.
    double gap() const;

    // A drag, in the control's coordinates: begin answers whether a thumb was hit.
    bool beginTracking(QPointF location);
    void continueTracking(QPointF location);
    void endTracking();
    // Moves one thumb by `delta` as a drag would (clamped, gap kept), then reports it.
    void step(bool lower, double delta);

    const RangeSliderTrackLayer* trackLayer() const { return trackLayer_; }
    const RangeSliderThumbLayer* lowerThumbLayer() const { return lowerThumbLayer_; }
    const RangeSliderThumbLayer* upperThumbLayer() const { return upperThumbLayer_; }
    void updateLayerFrames();
    // Redraws the track and both thumbs.
    void redrawLayers();

    static constexpr double thumbWidth = 13;

  signals:
    void valueChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Moves one value by `delta` within the range, a gap away from the other.
    void moveValue(bool lower, double delta);

    double minimumValue_ = 0;
    double maximumValue_ = 100;
    double lowerValue_ = 0;
    double upperValue_ = 100;
    QColor trackTintColor_ = Qt::transparent;
    QColor trackHighlightTintColor_ = Qt::transparent;
    QColor thumbTintColor_ = Qt::white;
    QColor thumbBorderColor_ = Qt::gray;
    double thumbBorderWidth_ = 0.5;
    double curvaceousness_ = 1.0;
    QPointF previouslocation;
    bool tracking_ = false;
    RangeSliderTrackLayer* trackLayer_;
    RangeSliderThumbLayer* lowerThumbLayer_;
    RangeSliderThumbLayer* upperThumbLayer_;
};
