// The home screen backgrounds "homebg" (375 × 667 points) and "homebgX"
// (375 × 812 points), drawn at 3×: a party night gradient with light discs and
// bunting, a cake among balloons and gifts in the middle band, and a calm lower
// half where the screen puts its two big buttons. The top stays clear for the
// screen's title.
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Ornaments.h"

#include <QPainter>

namespace {

constexpr int width = 1125;
constexpr EmojiSet F = EmojiSet::Fluent;
const std::vector<QColor> partyColours = {QColor(255, 92, 141), QColor(255, 200, 60), QColor(80, 200, 255),
                                          QColor(130, 230, 140), QColor(190, 120, 255)};

struct Placed {
    Emoji emoji;
    double x, y; // centre, as parts of the width and of the art band's height
    double size; // pixels
    double angle;
    int hue;
};

// The party scene of the middle band, back to front.
const Placed scene[] = {
    {{F, "balloon"}, 0.14, 0.22, 300, -12, 0},     {{F, "balloon"}, 0.30, 0.10, 260, -4, 150},
    {{F, "balloon"}, 0.72, 0.08, 270, 6, 60},      {{F, "balloon"}, 0.88, 0.24, 300, 12, 250},
    {{F, "wrapped-gift"}, 0.20, 0.78, 250, -8, 0}, {{F, "party-popper"}, 0.84, 0.74, 240, 10, 0},
    {{F, "birthday-cake"}, 0.5, 0.62, 520, 0, 0},
};

QImage drawBackground(const EmojiLibrary& emoji, int height, std::uint32_t seed) {
    QImage image(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QLinearGradient ground(QPointF(0, 0), QPointF(0, height));
    ground.setColorAt(0, QColor(42, 20, 95));
    ground.setColorAt(0.5, QColor(123, 47, 158));
    ground.setColorAt(1, QColor(217, 79, 138));
    p.fillRect(image.rect(), ground);

    Random random(seed);
    Ornaments::bokeh(p, image.rect(), 46, {Qt::white, QColor(255, 180, 230), QColor(180, 160, 255)}, random,
                     20, 120);
    // two swags hung from one point in the middle, so that the strings never cross
    const QPointF middle(width / 2.0, 60);
    Ornaments::bunting(p, QPointF(-20, 30), middle, 120, 9, partyColours);
    Ornaments::bunting(p, middle, QPointF(width + 20, 30), 120, 9, partyColours);

    // the art band sits below the title: from 30 % to 64 % of the height
    const QRectF band(0, height * 0.30, width, height * 0.34);
    QRadialGradient glow(QPointF(width / 2.0, band.top() + band.height() * 0.6), width * 0.55);
    glow.setColorAt(0, QColor(255, 230, 250, 150));
    glow.setColorAt(1, QColor(255, 230, 250, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(glow.center(), width * 0.55, width * 0.55);
    Ornaments::confetti(p, band.adjusted(0, -120, 0, 80), 70, partyColours, random, 2.2);
    for (const Placed& item : scene) {
        QImage art = emoji.image(item.emoji, int(item.size));
        if (art.isNull()) return art;
        if (item.hue) art = ImageEffects::hueShifted(art, item.hue);
        art = ImageEffects::withShadow(art, QPoint(0, 14), 14, 0.3);
        p.save();
        p.translate(item.x * width, band.top() + item.y * band.height());
        p.rotate(item.angle);
        p.drawImage(QPointF(-item.size / 2, -item.size / 2), art);
        p.restore();
    }
    // a few sparkles and confetti in the calm lower half
    Ornaments::confetti(p, QRectF(0, height * 0.68, width, height * 0.32), 26, partyColours, random, 1.6);
    p.setBrush(QColor(255, 255, 255, 210));
    for (QPointF at : {QPointF(0.12, 0.70), QPointF(0.9, 0.67), QPointF(0.07, 0.9), QPointF(0.94, 0.93)})
        p.drawPath(Ornaments::sparkle(QPointF(at.x() * width, at.y() * height), 46));
    return image;
}

} // namespace

ArtworkJobs homeBackgroundJobs(const EmojiLibrary& emoji) {
    return {{"homebg.png", [&emoji] { return drawBackground(emoji, 2001, 400); }},
            {"homebgX.png", [&emoji] { return drawBackground(emoji, 2436, 401); }}};
}
