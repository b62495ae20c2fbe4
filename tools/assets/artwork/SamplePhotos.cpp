// Sample photos for the demo and the tests: six 2000 × 1500 scenes drawn with
// gradients, layered shapes and emoji props (a mountain lake at sunset, a sky
// with clouds, a cake on a table, balloons rising, a beach, a city party night).
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Ornaments.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every scene is painted on a canvas of this size. Positions are mostly fractions of W and H, but
// many radii, offsets and pen widths are plain pixels, so a new size also means retuning those.
constexpr int W = 2000, H = 1500;
constexpr EmojiSet F = EmojiSet::Fluent;
constexpr EmojiSet N = EmojiSet::Noto;

// The gradient runs between the absolute y values top and bottom in the painter's coordinates, not
// relative to the shape being filled. Callers pass the same edges as the area they fill; beyond
// them the end colours simply continue.
QLinearGradient vertical(double top, double bottom, std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient g(QPointF(0, top), QPointF(0, bottom));
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

// A mountain ridge: a few sine waves of random phase summed into a skyline, closed to the bottom.
QPainterPath ridge(double base, double amplitude, double bottom, Random& random) {
    // The weights add up to 1.7, so the skyline stays within 1.7 times the amplitude of base. With
    // an amplitude of 60 that is at most 102 pixels above or below.
    double phases[4], frequencies[4] = {1.3, 3.1, 6.7, 13.0}, weights[4] = {1.0, 0.45, 0.18, 0.07};
    for (double& phase : phases)
        phase = random.uniform(0, 2 * M_PI);
    QPainterPath path;
    path.moveTo(0, bottom);
    // W is a multiple of 8, so the last point falls exactly on the right edge and the outline then
    // drops straight down to the bottom.
    for (int x = 0; x <= W; x += 8) {
        // One full turn spans the picture's width, so a frequency of 3.1 means 3.1 waves from edge
        // to edge.
        double t = double(x) / W * 2 * M_PI, y = 0;
        for (int i = 0; i < 4; ++i)
            y += std::sin(t * frequencies[i] + phases[i]) * weights[i];
        path.lineTo(x, base - amplitude * y);
    }
    path.lineTo(W, bottom);
    path.closeSubpath();
    return path;
}

// Paints a halo of four times the radius and then the solid disc over it. The painter is left with
// no pen and the core colour as its brush, so callers set their own pen and brush before drawing
// on.
void sunDisc(QPainter& p, QPointF centre, double radius, const QColor& core, const QColor& halo) {
    QRadialGradient glow(centre, radius * 4);
    // The halo fades to its own colour at alpha 0, so only the opacity changes towards the rim.
    QColor transparent = halo;
    transparent.setAlpha(0);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 4, radius * 4);
    p.setBrush(core);
    p.drawEllipse(centre, radius, radius);
}

// A soft cloud made of overlapping puffs, lit from above.
void cloud(QPainter& p, QPointF at, double size, Random& random) {
    QPainterPath puffs;
    for (int i = 0; i < 7; ++i) {
        double x = random.uniform(-1.0, 1.0) * size, y = random.uniform(-0.25, 0.15) * size;
        // Puffs shrink towards the sides, which rounds off the cloud. In the middle the factor is
        // 1; at x equal to size it is 0.5, so a cloud of size 200 has radii of 35 to 60 there
        // instead of 70 to 120.
        double r = random.uniform(0.35, 0.6) * size * (1 - std::abs(x) / (2 * size));
        puffs.addEllipse(at + QPointF(x, y), r * 1.3, r);
    }
    // A rounded bar across the full width gives the puffs a common, nearly flat base.
    puffs.addRoundedRect(QRectF(at.x() - size, at.y(), size * 2, size * 0.35), size * 0.17, size * 0.17);
    // The winding rule has to be set before simplified(), which uses it to decide what is inside.
    // The default odd-even rule would leave holes where two puffs overlap.
    puffs.setFillRule(Qt::WindingFill);
    puffs = puffs.simplified();
    QLinearGradient shade(at - QPointF(0, size * 0.7), at + QPointF(0, size * 0.4));
    shade.setColorAt(0, QColor(255, 255, 255, 245));
    shade.setColorAt(1, QColor(210, 220, 240, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(puffs);
}

// Draws an emoji of about size pixels around centre, turned by angle in degrees. A hue of 0 leaves
// the colours as they are. The painter's transform is restored, so calls do not affect each other.
void placeEmoji(QPainter& p, const EmojiLibrary& emoji, Emoji which, QPointF centre, double size,
                double angle = 0, int hue = 0) {
    QImage art = emoji.image(which, int(size));
    if (hue) art = ImageEffects::hueShifted(art, hue);
    // The shadow is added after the hue shift, so it is not recoloured, and its measures grow with
    // the emoji: size 900 passes an offset of 30 and a value of 24, size 150 passes 5 and 5.
    art = ImageEffects::withShadow(art, QPoint(0, int(size / 30)), int(size / 40) + 2, 0.3);
    p.save();
    // Moving the origin to the centre before rotating makes the emoji turn about its own middle
    // rather than the picture's corner.
    p.translate(centre);
    p.rotate(angle);
    p.drawImage(QPointF(-size / 2, -size / 2), art);
    p.restore();
}

void mountainLake(QPainter& p, const EmojiLibrary&) {
    Random random(501);
    const int horizon = int(H * 0.62);
    // sky, sun and hills are drawn once and mirrored into the lake
    QImage above(W, horizon, QImage::Format_RGB32);
    {
        // The inner block ends this painter before the image is read for the picture and its
        // reflection.
        QPainter sky(&above);
        sky.setRenderHint(QPainter::Antialiasing);
        sky.fillRect(
            above.rect(),
            vertical(0, horizon,
                     {{0, QColor(60, 40, 120)}, {0.55, QColor(230, 110, 110)}, {1, QColor(255, 190, 110)}}));
        sunDisc(sky, QPointF(W * 0.62, horizon - 160), 110, QColor(255, 235, 180), QColor(255, 170, 90, 150));
        const QColor layers[] = {QColor(150, 90, 140), QColor(105, 60, 120), QColor(60, 35, 85)};
        // The ridges go from far to near. Each is 90 pixels lower, 25 flatter and darker than the
        // one before, and covers its foot.
        for (int i = 0; i < 3; ++i) {
            sky.setPen(Qt::NoPen);
            sky.setBrush(vertical(horizon - 450, horizon, {{0, layers[i].lighter(125)}, {1, layers[i]}}));
            sky.drawPath(ridge(horizon - 260 + i * 90, 150 - i * 25, horizon, random));
        }
    }
    p.drawImage(0, 0, above);
    // After the vertical flip the row at the horizon comes first, so the copy starts with the part
    // that touches the waterline. The lake must not be taller than the sky, or the copy would run
    // past the flipped image and be blank there.
    p.drawImage(QRectF(0, horizon, W, H - horizon), above.mirrored(false, true).copy(0, 0, W, H - horizon));
    // A translucent dark blue veil sets the water apart from the sky it mirrors.
    p.fillRect(QRectF(0, horizon, W, H - horizon), QColor(20, 20, 60, 110));
    p.setPen(QPen(QColor(255, 220, 190, 90), 3));
    for (int i = 0; i < 70; ++i) {
        double y = random.uniform(horizon + 10, H), x = random.uniform(0, W), len = random.uniform(40, 220);
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

void cloudySky(QPainter& p, const EmojiLibrary& emoji) {
    Random random(502);
    p.fillRect(
        QRectF(0, 0, W, H),
        vertical(0, H,
                 {{0, QColor(40, 110, 210)}, {0.7, QColor(130, 195, 245)}, {1, QColor(200, 235, 255)}}));
    sunDisc(p, QPointF(W * 0.8, H * 0.2), 120, QColor(255, 250, 220), QColor(255, 255, 200, 170));
    for (int i = 0; i < 9; ++i)
        cloud(p, QPointF(random.uniform(0, W), random.uniform(H * 0.15, H * 0.65)), random.uniform(120, 260),
              random);
    // The hills come after the clouds and so stand in front of them. They stay within 102 pixels
    // of H * 0.86, that is between 1188 and 1392, well inside the range of their gradient, which
    // starts at 1125.
    QPainterPath hills = ridge(H * 0.86, 60, H, random);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(H * 0.75, H, {{0, QColor(120, 200, 90)}, {1, QColor(50, 130, 60)}}));
    p.drawPath(hills);
    placeEmoji(p, emoji, {F, "deciduous-tree"}, QPointF(W * 0.2, H * 0.74), 360);
    placeEmoji(p, emoji, {F, "kite"}, QPointF(W * 0.55, H * 0.35), 300, -15);
}

void cakeOnTable(QPainter& p, const EmojiLibrary& emoji) {
    Random random(503);
    const double tableTop = H * 0.64;
    p.fillRect(QRectF(0, 0, W, tableTop),
               vertical(0, tableTop, {{0, QColor(70, 40, 70)}, {1, QColor(170, 90, 110)}}));
    // The lights are painted before the wire and the table, so both lie in front of them.
    Ornaments::bokeh(p, QRectF(0, 0, W, tableTop), 60,
                     {QColor(255, 210, 140), QColor(255, 160, 200), Qt::white}, random, 20, 90);
    // string lights
    p.setPen(QPen(QColor(40, 30, 40), 4));
    // Without this the painter would fill the area between the sagging wire and the straight line
    // joining its ends.
    p.setBrush(Qt::NoBrush);
    QPainterPath wire;
    wire.moveTo(0, 120);
    wire.quadTo(W / 2.0, 380, W, 100);
    p.drawPath(wire);
    // Nineteen bulbs sit at 5 to 95 percent of the wire, leaving both ends free, and hang 24
    // pixels below it.
    for (int i = 1; i < 20; ++i) {
        QPointF bulb = wire.pointAtPercent(i / 20.0) + QPointF(0, 24);
        sunDisc(p, bulb, 14, QColor(255, 240, 190), QColor(255, 200, 120, 90));
    }
    // a wooden table top with planks and grain
    p.fillRect(QRectF(0, tableTop, W, H - tableTop),
               vertical(tableTop, H, {{0, QColor(170, 110, 70)}, {1, QColor(110, 65, 40)}}));
    p.setPen(QPen(QColor(90, 50, 30, 140), 4));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(0, tableTop + i * 120), QPointF(W, tableTop + i * 120 + 20));
    p.setPen(QPen(QColor(255, 220, 180, 40), 2));
    for (int i = 0; i < 90; ++i) {
        // Grain lines may start left of the picture, so some are already under way at the edge.
        double y = random.uniform(tableTop, H), x = random.uniform(-100, W);
        p.drawLine(QPointF(x, y), QPointF(x + random.uniform(150, 500), y + random.uniform(-6, 6)));
    }
    // plate shadow, plate and cake
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is 20 pixels lower and a little larger than the plate, so a rim of it shows
    // below.
    p.drawEllipse(QPointF(W / 2.0, tableTop + 250), 520, 110);
    p.setBrush(
        vertical(tableTop + 140, tableTop + 330, {{0, QColor(255, 255, 255)}, {1, QColor(210, 210, 220)}}));
    p.drawEllipse(QPointF(W / 2.0, tableTop + 230), 500, 100);
    // The cake must follow the plate: its 900 pixel square is centred at y 900 and reaches down to
    // 1350, across the plate centred at 1190.
    placeEmoji(p, emoji, {F, "birthday-cake"}, QPointF(W / 2.0, tableTop - 60), 900);
    placeEmoji(p, emoji, {F, "wrapped-gift"}, QPointF(W * 0.15, tableTop + 120), 420, -6);
    placeEmoji(p, emoji, {N, "party-popper"}, QPointF(W * 0.86, tableTop + 160), 360, 12);
    Ornaments::confetti(p, QRectF(0, tableTop + 250, W, H - tableTop - 250), 60,
                        {QColor(255, 92, 141), QColor(255, 200, 60), QColor(80, 200, 255)}, random, 3);
}

void balloonsRising(QPainter& p, const EmojiLibrary& emoji) {
    Random random(504);
    p.fillRect(QRectF(0, 0, W, H), vertical(0, H, {{0, QColor(90, 170, 240)}, {1, QColor(250, 210, 230)}}));
    for (int i = 0; i < 5; ++i)
        cloud(p, QPointF(random.uniform(0, W), random.uniform(H * 0.2, H * 0.9)), random.uniform(100, 200),
              random);
    const int hues[] = {0, 40, 120, 200, 270, 320};
    // The six hue shifts are used in turn, so balloon 6 has the same shift as balloon 0. Later
    // balloons cover earlier ones.
    for (int i = 0; i < 16; ++i) {
        double size = random.uniform(260, 520);
        placeEmoji(p, emoji, {F, "balloon"},
                   QPointF(random.uniform(100, W - 100), random.uniform(150, H - 150)), size,
                   random.uniform(-15, 15), hues[i % 6]);
    }
}

void beach(QPainter& p, const EmojiLibrary& emoji) {
    Random random(505);
    const double horizon = H * 0.45, shore = H * 0.7;
    p.fillRect(QRectF(0, 0, W, horizon),
               vertical(0, horizon, {{0, QColor(30, 140, 220)}, {1, QColor(170, 225, 250)}}));
    sunDisc(p, QPointF(W * 0.25, H * 0.15), 100, QColor(255, 250, 210), QColor(255, 240, 170, 160));
    for (int i = 0; i < 4; ++i)
        cloud(p, QPointF(random.uniform(W * 0.4, W), random.uniform(H * 0.08, H * 0.3)),
              random.uniform(90, 160), random);
    p.fillRect(QRectF(0, horizon, W, shore - horizon),
               vertical(horizon, shore, {{0, QColor(20, 100, 170)}, {1, QColor(40, 200, 200)}}));
    p.setPen(QPen(QColor(255, 255, 255, 120), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 60; ++i) {
        double y = random.uniform(horizon + 20, shore - 10), x = random.uniform(0, W);
        // Glints grow towards the viewer, which gives the water depth: 20 pixels below the horizon
        // one is 38 long, and 10 pixels above the shore it is 176.
        double len = 30 + (y - horizon) * 0.4;
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    QPainterPath sand;
    sand.moveTo(0, shore);
    for (int x = 0; x <= W; x += 20)
        sand.lineTo(x, shore + 25 * std::sin(x / 180.0));
    sand.lineTo(W, H);
    sand.lineTo(0, H);
    sand.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 220), 14));
    p.setBrush(vertical(shore, H, {{0, QColor(245, 220, 170)}, {1, QColor(225, 185, 130)}}));
    p.drawPath(sand);
    placeEmoji(p, emoji, {F, "palm-tree"}, QPointF(W * 0.82, H * 0.52), 900, 4);
    placeEmoji(p, emoji, {F, "umbrella-on-ground"}, QPointF(W * 0.3, H * 0.78), 480);
    placeEmoji(p, emoji, {N, "spiral-shell"}, QPointF(W * 0.55, H * 0.9), 150, 20);
    // The boat's 200 pixel square is centred 40 below the horizon, so it rises above the line
    // while its lower part lies over the water.
    placeEmoji(p, emoji, {N, "sailboat"}, QPointF(W * 0.58, horizon + 40), 200);
}

void cityNight(QPainter& p, const EmojiLibrary& emoji) {
    Random random(506);
    p.fillRect(
        QRectF(0, 0, W, H),
        vertical(0, H, {{0, QColor(10, 12, 40)}, {0.7, QColor(60, 30, 100)}, {1, QColor(150, 60, 120)}}));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        p.setBrush(QColor(255, 255, 255, int(random.uniform(80, 230))));
        double r = random.uniform(1, 3.5);
        p.drawEllipse(QPointF(random.uniform(0, W), random.uniform(0, H * 0.55)), r, r);
    }
    placeEmoji(p, emoji, {F, "crescent-moon"}, QPointF(W * 0.25, H * 0.22), 300, -20);
    placeEmoji(p, emoji, {F, "sparkles"}, QPointF(W * 0.72, H * 0.18), 300);
    // two rows of buildings with lit windows
    for (int row = 0; row < 2; ++row) {
        // The first building starts outside the picture, and the loop runs until one passes the
        // right edge, so no gap is left at either side.
        double x = -20;
        QColor body = row ? QColor(20, 16, 40) : QColor(45, 35, 80);
        while (x < W) {
            // The front row, drawn second, is 80 pixels lower for the same random height, so the
            // lighter row behind shows above it.
            double w = random.uniform(120, 260), h = random.uniform(H * 0.2, H * 0.45) - row * 80;
            QRectF building(x, H - h, w, h);
            p.setBrush(body);
            p.drawRect(building);
            // Windows lie on a grid of 40 by 46 pixels, and about 45 percent are lit. Each cell
            // draws one random number whether lit or not, so a change to the grid or to a
            // building's size alters everything drawn after it.
            for (double wy = building.top() + 30; wy < H - 40; wy += 46)
                for (double wx = building.left() + 20; wx < building.right() - 30; wx += 40)
                    if (random.uniform(0, 1) < 0.45)
                        p.fillRect(QRectF(wx, wy, 18, 24), QColor(255, 210, 120, 200));
            x += w + random.uniform(4, 30);
        }
    }
    Ornaments::bokeh(p, QRectF(0, H * 0.5, W, H * 0.5), 40, {QColor(255, 120, 200), QColor(255, 210, 120)},
                     random, 20, 70);
}

using ScenePainter = void (*)(QPainter&, const EmojiLibrary&);

// Runs one scene on an image of its own. Scenes also create their own Random, so they share only
// the emoji library and do not depend on the order in which they run.
QImage drawScene(const EmojiLibrary& emoji, ScenePainter scene) {
    QImage image(W, H, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before the scene paints.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    scene(p, emoji);
    return image;
}

} // namespace

// The position in the array sets the file name: mountainLake becomes sample1.jpg and cityNight
// sample6.jpg. The jobs keep a reference to emoji, which must outlive them, but copy the scene
// pointer because the array is local.
ArtworkJobs samplePhotoJobs(const EmojiLibrary& emoji) {
    const ScenePainter scenes[] = {mountainLake, cloudySky, cakeOnTable, balloonsRising, beach, cityNight};
    ArtworkJobs jobs;
    for (int i = 0; i < 6; ++i)
        jobs.push_back({QString("sample%1.jpg").arg(i + 1),
                        [&emoji, scene = scenes[i]] { return drawScene(emoji, scene); }});
    return jobs;
}
