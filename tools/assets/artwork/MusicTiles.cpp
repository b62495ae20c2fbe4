// The music category tiles, one per category and named after it: a coloured
// banner with sound bars, light discs, a large motif and the category name.
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Lettering.h"
#include "Ornaments.h"

#include <QPainter>
#include <QtMath>

namespace {

const QSize tileSize(1170, 570); // a 190-point table row across a 390-point screen, at 3×

// One category's tile. The name serves as both the lettering and the file name, and the colours
// run from the top left corner to the bottom right.
struct Tile {
    const char* name;
    Emoji motif;
    QColor from, to;
};

constexpr EmojiSet F = EmojiSet::Fluent;

// The position of a row decides its seed, so inserting one in the middle gives the later tiles
// different discs and bars.
const Tile tiles[] = {
    {"My Music", {F, "headphone"}, {72, 40, 200}, {160, 70, 230}},
    {"Birthday", {F, "birthday-cake"}, {255, 90, 140}, {255, 170, 90}},
    {"Acoustic", {F, "guitar"}, {190, 110, 50}, {240, 190, 100}},
    {"Cinematic", {F, "clapper-board"}, {20, 30, 70}, {30, 130, 150}},
    {"Electronica", {F, "control-knobs"}, {20, 200, 230}, {150, 40, 230}},
    {"Pop", {F, "microphone"}, {240, 50, 150}, {130, 50, 240}},
    {"Urban", {F, "cityscape"}, {250, 130, 60}, {50, 40, 130}},
};

// Rounded bars of a level meter along the bottom, their heights following a few waves.
void soundBars(QPainter& p, const QRectF& area, std::uint32_t seed) {
    // A generator of its own keeps the bars independent of how many numbers the light discs have
    // used.
    Random random(seed);
    const int bars = 44;
    const double step = area.width() / bars;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    const double phase = random.uniform(0, 6.28);
    for (int i = 0; i < bars; ++i) {
        // A base of 0.25, a smooth wave of up to 0.35 and a random part of up to 0.4 add up to at
        // most 1, so a bar stays within the area. The slower cosine makes the random part swell
        // and fade along the row.
        double level = 0.25 + 0.35 * (1 + std::sin(i * 0.45 + phase)) / 2 +
                       0.4 * random.uniform(0, 1) * (1 + std::cos(i * 0.17)) / 2;
        double height = area.height() * level;
        p.drawRoundedRect(
            QRectF(area.left() + i * step + step * 0.2, area.bottom() - height, step * 0.6, height),
            step * 0.3, step * 0.3);
    }
    p.restore();
}

QImage drawTile(const EmojiLibrary& emoji, const Tile& tile, std::uint32_t seed) {
    QImage motif = emoji.image(tile.motif, 380);
    // Without its motif a tile is not drawn at all; the null image goes back to the caller.
    if (motif.isNull()) return motif;
    QImage image(tileSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QLinearGradient ground(QPointF(0, 0), QPointF(tileSize.width(), tileSize.height()));
    ground.setColorAt(0, tile.from);
    ground.setColorAt(1, tile.to);
    p.fillRect(image.rect(), ground);
    Random random(seed);
    Ornaments::bokeh(p, image.rect(), 18, {Qt::white, tile.to.lighter(150)}, random, 20, 90);
    soundBars(p, QRectF(0, tileSize.height() * 0.45, tileSize.width(), tileSize.height() * 0.55), seed);

    // the motif on a soft light at the right
    QPointF centre(tileSize.width() - 290, tileSize.height() / 2.0);
    QRadialGradient light(centre, 260);
    light.setColorAt(0, QColor(255, 255, 255, 120));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(centre, 260, 260);
    p.drawImage(centre - QPointF(190, 190), ImageEffects::withShadow(motif, QPoint(0, 10), 10, 0.3));

    QRectF titleBox(70, 150, 600, 200);
    QColor shadow(0, 0, 0, 70);
    const QFont font = Lettering::font("Poppins-Medium", 130);
    // The first pass, 6 pixels lower in translucent black, is the shadow and has to come before
    // the white letters. Both use the same box size, so they shrink by the same factor.
    Lettering::draw(p, tile.name, font, titleBox.translated(0, 6), shadow, Qt::white, 0, Qt::AlignLeft);
    Lettering::draw(p, tile.name, font, titleBox, Qt::white, Qt::white, 0, Qt::AlignLeft);
    p.setPen(QPen(QColor(255, 255, 255, 200), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(80, 380), QPointF(200, 380));
    return image;
}

} // namespace

// The jobs hold the emoji library by reference, so it must outlive them, while each job has its
// own copy of its tile and seed. The capture takes the seed before it is raised: the first tile
// gets 300, the second 301.
ArtworkJobs musicTileJobs(const EmojiLibrary& emoji) {
    ArtworkJobs jobs;
    std::uint32_t seed = 300;
    for (const Tile& tile : tiles)
        jobs.push_back({QString(tile.name) + ".png",
                        [&emoji, tile, seed = seed++] { return drawTile(emoji, tile, seed); }});
    return jobs;
}
