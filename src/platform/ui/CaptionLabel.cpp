#include "platform/ui/CaptionLabel.h"

#include <QPainter>

CaptionLabel::CaptionLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName("Caption");
}

void CaptionLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleDescription(text);
    update();
}

void CaptionLabel::setStyle(const CaptionStyle& style) {
    style_ = style;
    update();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CaptionDrawing::draw(painter, textBox(), text_, style_);
}
