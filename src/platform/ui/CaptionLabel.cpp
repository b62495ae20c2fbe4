/*
 * Keeps QLabel's text but replaces its painting: paintEvent skips the base class and passes text,
 * box and style to CaptionDrawing.
 */
#include "platform/ui/CaptionLabel.h"

#include <QPainter>

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
}

void CaptionLabel::setStyle(const CaptionStyle& style) {
    style_ = style;
    update();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CaptionDrawing::draw(painter, textBox(), text(), style_);
}
