// The six sticker category thumbnails: a motif on a round coloured badge, so
// that they look right both square and clipped to a circle.
#include "ArtworkJob.h"
#include "ImageEffects.h"

#include <QPainter>

namespace {

// Turns each table row into a job that paints a shaded disc with a white ring and centres an emoji
// on it. The jobs copy their row but only refer to the EmojiLibrary, which must outlive them.
constexpr int thumbPixels = 240;

struct Thumb {
    const char* name;
    Emoji motif;
    QColor light, dark;
};

const Thumb thumbs[] = {
    {"bdayThumbs", {EmojiSet::Fluent, "birthday-cake"}, {255, 214, 226}, {255, 140, 180}},
    {"cardThumb", {EmojiSet::Fluent, "envelope-with-arrow"}, {214, 236, 255}, {120, 170, 255}},
    {"crackerThumb", {EmojiSet::Fluent, "sparkles"}, {110, 90, 200}, {40, 30, 110}},
    {"loveThumb", {EmojiSet::Fluent, "red-heart"}, {255, 220, 225}, {255, 120, 140}},
    {"quoteThumb", {EmojiSet::Fluent, "speech-balloon"}, {230, 214, 255}, {160, 120, 255}},
    {"summerThumb", {EmojiSet::Fluent, "sun"}, {200, 245, 255}, {80, 200, 230}},
};

QImage drawThumb(const EmojiLibrary& emoji, const Thumb& thumb) {
    // Gives 116; the 6 wide ring adds 3 outside it, so the badge ends at 119 of the 120 available.
    const double radius = thumbPixels / 2.0 - 4;
    // Gives 139. Half the diagonal of such a square is about 98, so even its corners stay inside
    // the ring.
    const int motifPixels = int(radius * 1.2);
    QImage motif = emoji.image(thumb.motif, motifPixels);
    if (motif.isNull()) return motif;
    QImage image = ImageEffects::transparentCanvas(QSize(thumbPixels, thumbPixels));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPointF centre(thumbPixels / 2.0, thumbPixels / 2.0);
    // The light spot sits up and to the left. The far rim is 174 away from it, within the gradient
    // radius of 185.6, so the shading runs right across the badge.
    QRadialGradient badge(centre - QPointF(radius * 0.3, radius * 0.4), radius * 1.6);
    badge.setColorAt(0, thumb.light);
    badge.setColorAt(1, thumb.dark);
    p.setPen(QPen(QColor(255, 255, 255, 230), 6));
    p.setBrush(badge);
    p.drawEllipse(centre, radius, radius);
    p.drawImage(centre - QPointF(motifPixels / 2.0, motifPixels / 2.0), motif);
    return image;
}

} // namespace

ArtworkJobs categoryThumbJobs(const EmojiLibrary& emoji) {
    ArtworkJobs jobs;
    for (const Thumb& thumb : thumbs)
        jobs.push_back({QString(thumb.name) + ".png", [&emoji, thumb] { return drawThumb(emoji, thumb); }});
    return jobs;
}
