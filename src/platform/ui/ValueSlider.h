#pragma once
// A horizontal slider over a range of real numbers (a hundred steps per unit).
#include <QSlider>

class ValueSlider : public QSlider {
  public:
    explicit ValueSlider(QWidget* parent = nullptr);

    double minimumValue() const { return minimum() / stepsPerUnit; }
    double maximumValue() const { return maximum() / stepsPerUnit; }
    void setRange(double minimum, double maximum);
    double realValue() const { return value() / stepsPerUnit; }
    // Clamped to the range.
    void setRealValue(double value);
    // Draws the thumb with the bundle picture `name` (28 points across) in
    // both the normal and the pressed state.
    void setThumbImage(const QString& name);

  private:
    static constexpr double stepsPerUnit = 100;
};
