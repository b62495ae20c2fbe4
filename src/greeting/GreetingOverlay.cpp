/*
 * Paints a greeting's frame, stickers and captions onto one transparent picture. draw() lays the
 * frame down first, then walks the layers of stackingOrder() from bottom to top and hands each to
 * the sticker or caption painter. Both move the origin to the item's centre through placeAt() and
 * draw around (0, 0) between save() and restore(), so one item's transform does not reach the
 * next. The first failure ends the drawing and is returned in place of the picture.
 */
#include "greeting/GreetingOverlay.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Fonts.h"

#include <QPainter>
#include <algorithm>

namespace GreetingOverlay {
namespace {

// Moves the painter's origin to the centre of an item placed at `placement`, turned and mirrored.
void placeAt(QPainter& painter, const Greeting::Placement& placement, QSize size) {
    // Qt applies the last transform first: the item is mirrored about its own upright axis, then
    // turned, then moved, so mirroring does not reverse the angle. A centre of (0.5, 0.25) on an
    // 800 by 600 picture lands at (400, 150).
    painter.translate(placement.centre.x() * size.width(), placement.centre.y() * size.height());
    painter.rotate(placement.angle);
    if (placement.flipped) painter.scale(-1, 1);
}

Done drawSticker(QPainter& painter, const Greeting::Sticker& sticker, QSize size) {
    if (sticker.name.isEmpty()) return failure("A sticker has no picture name.");
    const QImage image = Bundle::imageNamed(sticker.name);
    if (image.isNull()) return failure("The sticker picture " + sticker.name + " is missing.");
    // A size of 0.25 on an 800 by 600 picture gives a square of 150 pixels; a 400 by 200 image is
    // fitted into it as 150 by 75.
    const double side = sticker.size * std::min(size.width(), size.height());
    if (!(side > 0)) return {};
    const QSizeF fitted = QSizeF(image.size()).scaled(side, side, Qt::KeepAspectRatio);
    painter.save();
    placeAt(painter, sticker.placement, size);
    painter.drawImage(QRectF(QPointF(-fitted.width() / 2, -fitted.height() / 2), fitted), image);
    painter.restore();
    return {};
}

Done drawCaption(QPainter& painter, const Greeting::Caption& caption, QSize size) {
    // Such a caption draws nothing and is no error, even when its font is missing. The test also
    // rules out a captionUnitsPerSide() of 0, which is a divisor below.
    if (caption.text.isEmpty() || !(caption.fontSize > 0) || caption.box.isEmpty()) return {};
    const std::optional<QFont> font = Fonts::fontWithName(caption.font, captionLayoutSize);
    if (!font) return failure("The font " + caption.font + " is missing.");
    // The caption's own units: its font is captionLayoutSize of them.
    const double side = captionUnitsPerSide(caption);
    const QSizeF box = caption.box * side;
    painter.save();
    placeAt(painter, caption.placement, size);
    // With a fontSize of 0.1 the shorter side is 30 / 0.1 = 300 units, so on a side of 600 pixels
    // the whole layout is drawn at twice its size. The scaling follows placeAt(), which reckons in
    // picture pixels.
    const double unit = std::min(size.width(), size.height()) / side;
    painter.scale(unit, unit);
    CaptionDrawing::draw(painter, QRectF(QPointF(-box.width() / 2, -box.height() / 2), box), caption.text,
                         captionStyle(caption, side, *font));
    painter.restore();
    return {};
}

} // namespace

std::vector<Layer> stackingOrder(const Greeting& greeting) {
    std::vector<Layer> layers;
    for (size_t i = 0; i < greeting.stickers.size(); ++i)
        layers.push_back({Layer::Sticker, i});
    for (size_t i = 0; i < greeting.captions.size(); ++i)
        layers.push_back({Layer::Caption, i});
    // Stickers of order 2 and 1 with a caption of order 1 come out as the second sticker, the
    // caption, the first sticker.
    auto order = [&](const Layer& layer) {
        return layer.kind == Layer::Sticker ? greeting.stickers[layer.index].order
                                            : greeting.captions[layer.index].order;
    };
    // Stickers come before captions already, and each list in its own order: a stable sort keeps that on
    // ties.
    std::stable_sort(layers.begin(), layers.end(),
                     [&](const Layer& a, const Layer& b) { return order(a) < order(b); });
    return layers;
}

CaptionStyle captionStyle(const Greeting::Caption& caption, double side, QFont font) {
    CaptionStyle style;
    if (caption.fontSize > 0) font.setPointSizeF(caption.fontSize * side);
    style.font = font;
    style.textColor = caption.textColor;
    style.strokeColor = caption.outlineColor;
    style.strokeWidth = caption.outlineWidth;
    style.shadowColor = caption.shadowColor;
    style.shadowOffset = caption.shadowOffset * side;
    style.shadowOpacity = caption.shadowOpacity;
    style.shadowBlur = caption.shadowBlur * side;
    style.backgroundColor = caption.backgroundColor;
    style.letterSpacing = caption.letterSpacing * side;
    style.lineSpacing = caption.lineSpacing * side;
    style.alignment = caption.alignment;
    style.opacity = caption.opacity;
    return style;
}

double captionUnitsPerSide(const Greeting::Caption& caption) {
    return caption.fontSize > 0 ? captionLayoutSize / caption.fontSize : 0;
}

Result<QImage> draw(const Greeting& greeting, QSize size) {
    if (size.isEmpty()) return failure("The decorations have no picture size to be drawn at.");
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return failure("Out of memory for the decorations' picture.");
    // A new QImage holds uninitialised pixels.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!greeting.frame.isEmpty()) {
        const QImage frame = Bundle::imageNamed(greeting.frame);
        if (frame.isNull()) return failure("The frame picture " + greeting.frame + " is missing.");
        painter.drawImage(QRectF(QPointF(0, 0), size), frame);
    }
    for (const Layer& layer : stackingOrder(greeting)) {
        const Done drawn = layer.kind == Layer::Sticker
                               ? drawSticker(painter, greeting.stickers[layer.index], size)
                               : drawCaption(painter, greeting.captions[layer.index], size);
        if (!drawn) return failure(drawn.error());
    }
    // The painter lets go of the picture before it is moved into the result.
    painter.end();
    return picture;
}

} // namespace GreetingOverlay
