// Firework bursts drawn as particles: rays of sparks with glowing heads in
// several shapes (chrysanthemum, peony, ring, willow, heart, star, palm),
// for the crackers stickers that follow the emoji ones.
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Random.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int canvasPixels = 800; // room for drooping trails, the glow and the shadow
constexpr int stickerPixels = 512;

// Double is not an outline of its own: drawFirework turns it into two bursts, which drawBurst
// draws as chrysanthemums.
enum class Shape { Chrysanthemum, Peony, Ring, Willow, Heart, Star, Palm, Double };

// `inner` colours the start of a ray and `outer` its end. The seed differs from row to row, so
// rows sharing a shape do not share their random numbers.
struct Burst {
    const char* name;
    Shape shape;
    QColor inner;
    QColor outer;
    std::uint32_t seed;
};

const Burst bursts[] = {
    {"crackers16", Shape::Chrysanthemum, QColor(255, 220, 90), QColor(255, 70, 120), 1},
    {"crackers17", Shape::Peony, QColor(120, 220, 255), QColor(120, 80, 255), 2},
    {"crackers18", Shape::Ring, QColor(255, 255, 200), QColor(255, 170, 40), 3},
    {"crackers19", Shape::Willow, QColor(255, 240, 170), QColor(255, 180, 60), 4},
    {"crackers20", Shape::Heart, QColor(255, 190, 220), QColor(240, 40, 110), 5},
    {"crackers21", Shape::Star, QColor(255, 250, 180), QColor(255, 200, 0), 6},
    {"crackers22", Shape::Palm, QColor(200, 255, 160), QColor(40, 200, 120), 7},
    {"crackers23", Shape::Double, QColor(255, 150, 230), QColor(60, 200, 255), 8},
    {"crackers24", Shape::Chrysanthemum, QColor(180, 255, 240), QColor(0, 170, 220), 9},
    {"crackers25", Shape::Peony, QColor(255, 230, 120), QColor(255, 90, 40), 10},
    {"crackers26", Shape::Ring, QColor(230, 190, 255), QColor(170, 60, 255), 11},
    {"crackers27", Shape::Willow, QColor(255, 200, 240), QColor(230, 60, 200), 12},
    {"crackers28", Shape::Star, QColor(200, 240, 255), QColor(80, 120, 255), 13},
    {"crackers29", Shape::Double, QColor(255, 240, 150), QColor(255, 60, 60), 14},
};

// Linear blend: t = 0 gives `a` and t = 1 gives `b`, so a blue of 90 mixed with 120 at 0.3 becomes
// 99. Callers keep t within 0 to 1, and the result is opaque whatever the alpha of the inputs.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A spark trail from `from` to `to`: fading in along its length, a bright head at the end.
void drawTrail(QPainter& p, const QPainterPath& path, const QColor& inner, const QColor& outer,
               double width) {
    // The gradient runs straight between the path's two ends, also for the curved willow and palm
    // trails.
    QPointF from = path.pointAtPercent(0), to = path.pointAtPercent(1);
    QLinearGradient gradient(from, to);
    QColor tail = inner;
    tail.setAlpha(0);
    gradient.setColorAt(0, tail);
    gradient.setColorAt(0.55, mix(inner, outer, 0.3));
    gradient.setColorAt(1, outer);
    p.setPen(QPen(QBrush(gradient), width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(inner.lighter(120));
    // The head's radius is 1.3 times the trail width, so a trail of width 6 ends in a dot 15.6
    // pixels across.
    p.drawEllipse(to, width * 1.3, width * 1.3);
}

// The unit outline a shaped burst follows, as a radius factor for a direction.
double shapeRadius(Shape shape, double angle) {
    switch (shape) {
    case Shape::Heart: {
        // polar heart, pointing down
        double a = angle + M_PI / 2;
        double x = 16 * std::pow(std::sin(a), 3);
        double y = 13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
        // The curve's farthest point is its tip, (0, -17) at a = pi, so dividing by 17 gives
        // radius 1 there. That is the direction pi / 2, which points down because y grows
        // downwards. Straight up gives 5 / 17, about 0.29, the notch. Only the distance is used;
        // the ray keeps its own angle.
        return std::hypot(x, y) / 17.0;
    }
    case Shape::Star:
        // The cosine peaks every 72 degrees, giving five tips at factor 1 with valleys of 0.62
        // halfway between them. The cube narrows the tips.
        return 0.62 + 0.38 * std::pow(std::abs(std::cos(2.5 * angle)), 3);
    default:
        return 1.0;
    }
}

// Draws the rays, then the glitter, then the white core over both. Each random draw advances the
// shared generator, so adding, removing or moving one changes what is drawn after it, including
// the second half of a double burst.
void drawBurst(QPainter& p, QPointF centre, double radius, const Burst& burst, Random& random) {
    const Shape shape = burst.shape == Shape::Double ? Shape::Chrysanthemum : burst.shape;
    const int rays = shape == Shape::Palm ? 9 : shape == Shape::Ring ? 48 : 64;
    for (int i = 0; i < rays; ++i) {
        // Each ray strays by at most 0.3 of a step, so neighbours stay at least 0.4 of a step
        // apart and never swap places.
        double angle = 2 * M_PI * (i + random.uniform(-0.3, 0.3)) / rays;
        QPointF direction(std::cos(angle), std::sin(angle));
        // A ring's rays all reach the full radius so that their heads form a clean circle; the
        // other shapes get ragged ends.
        double length =
            radius * shapeRadius(shape, angle) * (shape == Shape::Ring ? 1.0 : random.uniform(0.82, 1.0));
        QPainterPath path;
        switch (shape) {
        case Shape::Ring:
            path.moveTo(centre + direction * length * 0.78);
            path.lineTo(centre + direction * length);
            drawTrail(p, path, burst.inner, burst.outer, 6);
            break;
        case Shape::Willow: {
            path.moveTo(centre + direction * radius * 0.1);
            QPointF top = centre + direction * length * 0.75;
            // The curve bends at `top` and then falls by 0.45 of the length. For a ray pointing
            // straight down at radius 270 it ends at most 324 pixels below the centre, inside the
            // 400 available.
            path.quadTo(top, top + QPointF(direction.x() * length * 0.15, length * 0.45));
            drawTrail(p, path, burst.inner, burst.outer, 3.5);
            break;
        }
        case Shape::Palm: {
            path.moveTo(centre);
            QPointF end = centre + direction * length;
            // The control point is lifted and the end lowered, so the frond arches and droops.
            path.quadTo(centre + direction * length * 0.7 - QPointF(0, length * 0.15),
                        end + QPointF(0, length * 0.12));
            drawTrail(p, path, burst.inner, burst.outer, 11);
            break;
        }
        case Shape::Peony:
            // Separate dots instead of a trail, growing and shifting towards the outer colour as t
            // rises: the first has radius 3 + 5 * 0.35 = 4.75.
            for (double t = 0.35; t <= 1.0; t += 0.13) {
                p.setPen(Qt::NoPen);
                p.setBrush(mix(burst.inner, burst.outer, t));
                p.drawEllipse(centre + direction * length * t, 3 + 5 * t, 3 + 5 * t);
            }
            break;
        default:
            // Chrysanthemum, heart and star share this case and differ only in ray length. The
            // shortest heart ray, about 0.24 of the radius, still ends beyond this start at 0.12.
            path.moveTo(centre + direction * radius * 0.12);
            path.lineTo(centre + direction * length);
            drawTrail(p, path, burst.inner, burst.outer, 4.5);
        }
    }
    // glitter dots between the rays
    for (int i = 0; i < 40; ++i) {
        double angle = random.uniform(0, 2 * M_PI);
        // Using the same outline keeps the dots within the heart or star, apart from the 5 percent
        // they may overshoot.
        double distance = radius * shapeRadius(shape, angle) * random.uniform(0.2, 1.05);
        QColor c = mix(burst.inner, Qt::white, random.uniform(0, 0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        double r = random.uniform(1.5, 4.5);
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * distance, r, r);
    }
    QRadialGradient core(centre, radius * 0.22);
    core.setColorAt(0, QColor(255, 255, 255, 230));
    core.setColorAt(1, QColor(255, 255, 255, 0));
    // No pen is set here: the glitter loop left it at NoPen, so the core has no edge.
    p.setBrush(core);
    p.drawEllipse(centre, radius * 0.22, radius * 0.22);
}

QImage drawFirework(const Burst& burst) {
    Random random(burst.seed);
    QImage sparks = ImageEffects::transparentCanvas(QSize(canvasPixels, canvasPixels));
    {
        QPainter p(&sparks);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(canvasPixels / 2.0, canvasPixels / 2.0);
        if (burst.shape == Shape::Double) {
            drawBurst(p, centre + QPointF(-95, -70), 190, burst, random);
            // The smaller burst swaps the two colours to stand apart from the first, and its new
            // inner colour is lightened.
            Burst second = burst;
            std::swap(second.inner, second.outer);
            second.inner = second.inner.lighter(130);
            drawBurst(p, centre + QPointF(120, 95), 150, second, random);
        } else {
            drawBurst(p, centre, 270, burst, random);
        }
    }
    // A coloured glow behind the sparks and a faint dark halo keep them readable on light photos.
    QImage glow = ImageEffects::blurred(ImageEffects::outline(sparks, 4, burst.outer), 10);
    QImage art = ImageEffects::withShadow(sparks, QPoint(0, 0), 14, 0.45);
    QImage out = ImageEffects::transparentCanvas(sparks.size());
    QPainter p(&out);
    // Only the glow is drawn at 0.8; the sparks go over it at full strength.
    p.setOpacity(0.8);
    p.drawImage(0, 0, glow);
    p.setOpacity(1);
    p.drawImage(0, 0, art);
    // The painter must let go of the image before it is scaled and returned.
    p.end();
    return ImageEffects::fitLongSide(out, stickerPixels);
}

} // namespace

ArtworkJobs fireworkStickerJobs() {
    ArtworkJobs jobs;
    // Each job holds its own copy of the row and starts a fresh generator from its seed, so its
    // picture does not depend on the order in which jobs run.
    for (const Burst& burst : bursts)
        jobs.push_back({QString(burst.name) + ".png", [burst] { return drawFirework(burst); }});
    return jobs;
}
