/*
 * Paints a button in layers, back to front: background, picture, title, pressed tint, border and
 * focus ring. The setters store a value and request a repaint. The picture is scaled during
 * painting, when its size on screen is known, and that copy is kept until the image or the size
 * changes.
 */
#include "ThumbnailButton.h"

#include "ImageView.h"
#include "KeyboardChoice.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ThumbnailButton::ThumbnailButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ThumbnailButton::setImage(const QImage& image) {
    image_ = image;
    // Drops the old copy; otherwise a new image drawn at the same size would still show the
    // previous picture.
    scaled_ = QImage();
    update();
}

const QImage& ThumbnailButton::imageAtSize(QSize size) {
    // A null image has size 0 by 0, so an emptied cache never matches the non-empty sizes
    // paintEvent asks for. An image already at the right size is shared, not resampled.
    if (scaled_.size() != size)
        scaled_ = image_.size() == size
                      ? image_
                      : image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled_;
}

void ThumbnailButton::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void ThumbnailButton::setBackgroundColor(QColor colour) {
    background_ = colour;
    update();
}

void ThumbnailButton::setTitleColor(QColor colour) {
    titleColour_ = colour;
    update();
}

void ThumbnailButton::setBorder(QColor colour, double width) {
    borderColour_ = colour;
    borderWidth_ = width;
    update();
}

void ThumbnailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.setClipPath(shape);
    painter.fillRect(bounds, background_);
    if (!image_.isNull()) {
        const QRectF placed = ImageView::placed(image_.size(), bounds, ImageView::AspectFit);
        // Scaled in device pixels to stay sharp on dense screens: a 50 by 40 area at ratio 2 needs
        // 100 by 80 pixels.
        const QSize pixels = (placed.size() * devicePixelRatioF()).toSize();
        if (!pixels.isEmpty()) painter.drawImage(placed, imageAtSize(pixels));
    }
    if (!text().isEmpty()) {
        QFont f = font();
        const QFontMetricsF metrics(f);
        const double room = bounds.width() - 4;
        const double advance = metrics.horizontalAdvance(text());
        // With a width of 64 the room is 60, so a title 80 wide shrinks by 0.75 and a 16 pixel
        // font becomes 12.
        if (advance > room) {
            const double shrink = room / advance;
            // A font sized in pixels reports no point size, so it must be scaled in the unit it
            // was set in.
            if (f.pixelSize() > 0)
                f.setPixelSize(std::max(1, int(f.pixelSize() * shrink)));
            else
                f.setPointSizeF(f.pointSizeF() * shrink);
        }
        painter.setFont(f);
        painter.setPen(titleColour_);
        painter.drawText(bounds, Qt::AlignCenter, text());
    }
    if (isDown()) painter.fillRect(bounds, QColor(0, 0, 0, 40));
    if (borderWidth_ > 0 && borderColour_.alpha() > 0) {
        // A stroke is centred on its path, so insetting by half its width keeps the border inside
        // the clip; a width of 4 insets by 2.
        const double inset = borderWidth_ / 2;
        QPainterPath edge;
        edge.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius_, radius_);
        painter.strokePath(edge, QPen(borderColour_, borderWidth_));
    }
    if (hasFocus()) KeyboardChoice::drawFocusRing(painter, bounds, radius_);
}
