#include "GreetingOverlay.h"

#include "platform/foundation/Bundle.h"

#include <QPainter>

Result<QImage> GreetingOverlay::draw(const Greeting& greeting, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return failure("Out of memory for the overlay");
    picture.fill(Qt::transparent);
    if (greeting.frame.isEmpty()) return picture;
    const QImage frame = Bundle::imageNamed(greeting.frame);
    if (frame.isNull()) return failure("The frame picture " + greeting.frame + " is missing.");
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), frame);
    return picture;
}
