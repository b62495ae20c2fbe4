/*
 * Draws the current picture over an optional backing chip. Both image setters go through
 * showImage(), which stores the picture, judges its lightness when a backing is on and asks for a
 * repaint; paintEvent() then only reads that state. pendingName_ holds the name still awaited and
 * decides whether an arriving picture is shown.
 */
#include "ImageView.h"

#include "BundleImageLoader.h"
#include "Theme.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const QImage& image) {
    pendingName_.clear();
    showImage(image);
}

void ImageView::setImageNamed(const QString& name) {
    // Set before the load, so an answer that comes at once passes the check below; a late answer
    // for a replaced name is dropped.
    pendingName_ = name;
    showImage(QImage());
    BundleImageLoader::load(name, this, [this, name](const QImage& image) {
        if (name != pendingName_) return;
        pendingName_.clear();
        showImage(image);
    });
}

void ImageView::showImage(const QImage& image) {
    image_ = image;
    lightImage_ = backing_ && isLight(image);
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    update();
}

void ImageView::setContrastBacking(bool on, double cornerRadius) {
    backing_ = on;
    backingRadius_ = cornerRadius;
    lightImage_ = on && isLight(image_);
    update();
}

bool ImageView::isLight(const QImage& image) {
    if (image.isNull()) return false;
    // A small copy is plenty to judge the average.
    const QImage small = image.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    // Weighting by alpha leaves clear pixels out: a white icon on a transparent ground averages 1,
    // above 0.6, and counts as light.
    double weighted = 0, weight = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QColor c = small.pixelColor(x, y);
            weighted += c.alphaF() * (0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF());
            weight += c.alphaF();
        }
    return weight > 0 && weighted / weight > 0.6;
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (backing_) {
        QPainterPath chip;
        chip.addRoundedRect(QRectF(rect()), backingRadius_, backingRadius_);
        painter.fillPath(chip, lightImage_ ? Theme::ink() : QColor(238, 233, 255));
    }
    if (image_.isNull()) return;
    // With a backing, a 100 by 100 view leaves the picture 64 by 64.
    const QRectF bounds =
        backing_ ? QRectF(rect()).adjusted(width() * 0.18, height() * 0.18, -width() * 0.18, -height() * 0.18)
                 : QRectF(rect());
    painter.setClipRect(rect());
    painter.drawImage(placed(image_.size(), bounds, mode_), image_);
}

QRectF ImageView::placed(QSizeF image, const QRectF& bounds, ContentMode mode) {
    if (mode == ScaleToFill) return bounds;
    // A 200 by 100 picture in 100 by 100 bounds becomes 100 by 50 for AspectFit; for AspectFill it
    // stays 200 by 100 and overhangs by 50 on each side.
    image.scale(bounds.size(), mode == AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(bounds.center() - QPointF(image.width() / 2, image.height() / 2), image);
}
