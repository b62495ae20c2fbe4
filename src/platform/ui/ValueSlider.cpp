/*
 * Maps real numbers onto the integer steps of QSlider: values are multiplied by stepsPerUnit on
 * the way in and divided on the way out, so they are kept to the nearest hundredth.
 */
#include "platform/ui/ValueSlider.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cmath>

ValueSlider::ValueSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setCursor(Qt::PointingHandCursor);
}

void ValueSlider::setRange(double minimum, double maximum) {
    // Rounding matters: 0.29 * 100 falls just below 29 in floating point, and truncation would
    // give 28.
    QSlider::setRange(int(std::lround(minimum * stepsPerUnit)), int(std::lround(maximum * stepsPerUnit)));
    // A single step is 10 positions, or 0.1. A page is a tenth of the range but at least 1, so a
    // narrow range can still be paged.
    setSingleStep(int(stepsPerUnit / 10));
    setPageStep(std::max(1, (QSlider::maximum() - QSlider::minimum()) / 10));
}

void ValueSlider::setRealValue(double value) {
    setValue(int(std::lround(value * stepsPerUnit)));
}

void ValueSlider::setThumbImage(const QString& name) {
    const Url file = Bundle::urlForResource(name, "png");
    // A missing picture leaves the current style in place.
    if (file.isEmpty()) return;
    setStyleSheet(
        QString("QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: #ddd8ea; }"
                "QSlider::sub-page:horizontal { border-radius: 2px; background: #5425de; }"
                "QSlider::handle:horizontal { width: 28px; height: 28px; margin: -12px 0;"
                " border-image: url(%1); }")
            .arg(file.path()));
}
