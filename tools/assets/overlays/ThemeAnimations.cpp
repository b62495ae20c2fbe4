/*
 * Draws one frame of a looping animation in a 540-unit square, given a phase in [0, 1). The table
 * at the end pairs the drawing functions with their names and timing, and callers reach them only
 * through its function pointers. A drawing function seeds its own Rng with a fixed number, so its
 * picture depends on the phase alone and nothing is carried from one frame to the next. Motion
 * comes from the phase through lap, wave and age. Lap, cycle and turn counts are whole numbers, so
 * that the last frame leads back into the first without a jump.
 */
#include "ThemeAnimations.h"

#include "Fonts.h"
#include "Looping.h"
#include "Motifs.h"
#include "Rng.h"

#include <QImage>
#include <QtMath>
#include <cmath>

using namespace looping;

namespace {

// The picture is square, so W serves as its height as well. It is a double to keep the arithmetic
// below out of integer division.
constexpr double W = themeDesignSize;

// The random draws come in the same number and order whatever the phase, which keeps each streak
// and splash the same from frame to frame. A draw that depends on the phase would make everything
// after it jump.
void rain(QPainter& p, double phase) {
    Rng rng(11);
    p.setRenderHint(QPainter::Antialiasing);
    // Streaks of many lengths and weights, faint at the tail and bright at the
    // head, so that they read as falling water rather than sticks.
    for (int i = 0; i < 150; ++i) {
        // A deeper value makes a streak longer, faster, brighter and thicker, so it seems nearer.
        // The span adds the streak's own length and 40 units to the height, which lets the streak
        // wrap while it is out of sight.
        double depth = rng.range(0.3, 1.0), length = rng.range(14, 30) + 40 * depth, span = W + length + 40;
        double x0 = rng.range(-60, W), y0 = rng.range(0, span);
        // Whole laps keep the loop closed. Depth 0.3 gives 2 + int(0.75) = 2 laps, 0.5 gives 3 and
        // 0.9 gives 4.
        int laps = 2 + int(depth * 2.5);
        double y = lap(y0, phase, laps, span) - length - 20;
        // The slant of 0.16 is also the slope from tail to head, so a streak slides along its own
        // line. Over the full height it drifts about 86 units to the right, which is why x0 may
        // start left of the picture.
        double x = x0 + 0.16 * y;
        QPointF tail(x, y), head(x + 0.16 * length, y + length);
        QLinearGradient streak(tail, head);
        const int alpha = int(90 + 150 * depth * rng.range(0.6, 1.0));
        streak.setColorAt(0, QColor(190, 215, 255, 0));
        streak.setColorAt(0.7, QColor(200, 222, 255, alpha / 2));
        streak.setColorAt(1, QColor(235, 244, 255, alpha));
        p.setPen(QPen(QBrush(streak), 0.8 + 1.8 * depth * rng.range(0.7, 1.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tail, head);
    }
    // Splashes where drops land near the bottom: an opening ring and a few droplets thrown up.
    for (int i = 0; i < 16; ++i) {
        QPointF at(rng.range(20, W - 20), rng.range(440, 520));
        // The start is drawn before the test that skips a splash, so a hidden splash uses up as
        // many random numbers as a visible one. A splash shows for a fifth of the loop.
        double start = rng.unit(), a = age(phase, start);
        if (a > 0.2) continue;
        double grow = a / 0.2;
        const int alpha = int(230 * (1 - grow));
        p.setPen(QPen(QColor(225, 238, 255, alpha), 1.8 * (1 - grow) + 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 5 + 18 * grow, 1.5 + 5 * grow);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 244, 255, alpha));
        for (int k = 0; k < 4; ++k) {
            // The four droplets sit at -9, -3, 3 and 9 units, scaled from 0.4 to 1.4 as the ring
            // grows. The half sine lifts them and brings them back to the water by the time they
            // have faded; the odd ones rise higher, 16 units against 11.2.
            double spread = (k - 1.5) * 6, rise = 16 * std::sin(M_PI * grow) * (k % 2 ? 1.0 : 0.7);
            p.drawEllipse(at + QPointF(spread * (0.4 + grow), -rise), 1.4, 1.4);
        }
    }
}

void confettiFall(QPainter& p, double phase) {
    Rng rng(22);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 100; ++i) {
        // The 60 spare units put 30 above the picture and 30 below it, so that a piece wraps
        // outside the visible square.
        double size = rng.range(15, 28), span = W + 60;
        double x0 = rng.range(0, W), y0 = rng.range(0, span);
        // All four are whole numbers, so sway, spin and flip end the loop where they began. Turns
        // run from -2 to 2: the sign sets the direction, and a piece with 0 keeps its angle.
        int laps = 1 + rng.below(2), swayCycles = 1 + rng.below(3), turns = rng.below(5) - 2,
            flips = 2 + rng.below(4);
        double sway = rng.range(8, 30), swayOffset = rng.unit(), spinOffset = rng.range(0, 360),
               flipOffset = rng.unit();
        QColor color = motifs::partyColors()[size_t(rng.below(8))];
        int kind = rng.below(4);
        double y = lap(y0, phase, laps, span) - 30;
        double x = x0 + sway * wave(phase, swayCycles, swayOffset);
        double angle = spinOffset + 360.0 * turns * phase;
        // The last argument swings between -1 and 1 as the piece tumbles, passing through 0 where
        // it is seen edge on.
        motifs::confetti(p, QPointF(x, y), size, angle, color, kind,
                         std::cos(2 * M_PI * (phase * flips + flipOffset)));
    }
}

// Places 2 * spikes points at equal angles, tips at even indexes and valleys at odd ones, each
// with a slightly random radius. With 14 spikes that is 28 points about 12.9 degrees apart. It
// takes one random number per point from the caller's generator.
QPainterPath burstShape(QPointF centre, double radius, int spikes, Rng& rng) {
    QPainterPath path;
    for (int i = 0; i < 2 * spikes; ++i) {
        double angle = M_PI * i / spikes;
        double r = i % 2 ? radius * rng.range(0.55, 0.68) : radius * rng.range(0.9, 1.08);
        QPointF at = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        i ? path.lineTo(at) : path.moveTo(at);
    }
    path.closeSubpath();
    return path;
}

// The outline is stroked before the clip is set, because the clip would cut off its outer half.
// The restore at the end removes the clip, which would otherwise hide whatever is drawn next.
void halftoneStar(QPainter& p, QPointF centre, double size, const QColor& color) {
    QPainterPath shape = motifs::star(centre, size, size * 0.45);
    p.save();
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(shape);
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(140));
    for (double y = centre.y() - size; y < centre.y() + size; y += 7)
        for (double x = centre.x() - size + (int(y) / 7 % 2) * 3.5; x < centre.x() + size; x += 7)
            p.drawEllipse(QPointF(x, y), 1.8, 1.8);
    p.restore();
}

void comic(QPainter& p, double phase) {
    Rng rng(33);
    p.setRenderHint(QPainter::Antialiasing);
    struct Burst {
        QPointF at;
        const char* word;
        QColor outer, inner;
    };
    const Burst bursts[] = {{{135, 125}, "POW!", QColor(255, 214, 40), QColor(240, 60, 60)},
                            {{405, 150}, "WOW!", QColor(80, 200, 255), QColor(255, 240, 80)},
                            {{405, 410}, "BOOM!", QColor(255, 120, 40), QColor(255, 230, 60)},
                            {{130, 405}, "YAY!", QColor(255, 110, 200), QColor(255, 240, 120)}};
    // The bursts start a quarter of the loop apart and last half of it, so one is still showing
    // when the next pops in.
    for (int i = 0; i < 4; ++i) {
        double a = age(phase, i * 0.25);
        if (a > 0.5) continue;
        // Pop in with a small overshoot, hold, then shrink away.
        double scale = a < 0.06   ? a / 0.06 * 1.15
                       : a < 0.1  ? 1.15 - (a - 0.06) / 0.04 * 0.15
                       : a < 0.42 ? 1
                                  : 1 - (a - 0.42) / 0.08;
        if (scale <= 0.02) continue;
        const Burst& b = bursts[i];
        // A burst has its own generator, seeded by its index, so its jagged outline holds still
        // while it is on screen. Taking these numbers from rng would shift the stars below
        // whenever a burst is skipped.
        Rng shapeRng(100 + uint64_t(i));
        p.save();
        p.translate(b.at);
        p.scale(scale, scale);
        p.rotate(i % 2 ? 8 : -8);
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        p.setBrush(b.outer);
        p.drawPath(burstShape(QPointF(0, 0), 118, 14, shapeRng));
        p.setPen(Qt::NoPen);
        p.setBrush(b.inner);
        p.drawPath(burstShape(QPointF(0, 0), 82, 11, shapeRng));
        motifs::outlinedText(p, QPointF(0, 4), b.word, fonts::display(76), QColor(255, 255, 255), Qt::black,
                             5);
        p.restore();
    }
    for (int i = 0; i < 12; ++i) {
        QPointF at(rng.range(30, W - 30), rng.range(30, W - 30));
        double size = rng.range(14, 26) * (0.75 + 0.25 * wave(phase, 2, rng.unit()));
        QColor color = i % 3 == 0   ? QColor(255, 220, 60)
                       : i % 3 == 1 ? QColor(255, 110, 200)
                                    : QColor(80, 200, 255);
        halftoneStar(p, at, size, color);
    }
}

void fireworks(QPainter& p, double phase) {
    Rng rng(44);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(255, 90, 120),  QColor(255, 210, 80),  QColor(110, 210, 255),
                             QColor(180, 120, 255), QColor(130, 240, 140), QColor(255, 150, 60)};
    const int shells = 7;
    // The widest a burst spreads, its fall included: every burst stays inside the picture.
    const double reach = 120, fall = 50;
    for (int s = 0; s < shells; ++s) {
        double launch = double(s) / shells + rng.range(-0.03, 0.03);
        // Leaves room on every side for the sparks, and more at the bottom for their fall: x lies
        // between 140 and 400, y between 140 and 250.
        QPointF burst(rng.range(reach + 20, W - reach - 20), rng.range(reach + 20, W - reach - fall - 120));
        double launchX = burst.x() + rng.range(-40, 40);
        QColor color = colors[s % 6], second = colors[(s + 2) % 6];
        int sparks = 40 + rng.below(14);
        double a = age(phase, launch);
        const double rise = 0.12, life = 0.4;
        if (a < rise) {
            // The shell slows as it climbs: halfway through the rise it has covered 1 - 0.25 = 75%
            // of the way from just below the picture to the burst point.
            double t = a / rise, ease = 1 - (1 - t) * (1 - t);
            QPointF at(launchX + (burst.x() - launchX) * ease, W + 10 + (burst.y() - W - 10) * ease);
            // The tail hangs 40 units below the shell and leans back towards the launch side.
            QLinearGradient trail(at, at + QPointF((launchX - burst.x()) * 0.08, 40));
            trail.setColorAt(0, QColor(255, 230, 170, 230));
            trail.setColorAt(1, QColor(255, 200, 120, 0));
            p.setPen(QPen(QBrush(trail), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at, at + QPointF((launchX - burst.x()) * 0.08, 40));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 220));
            p.drawEllipse(at, 3.5, 3.5);
            continue;
        }
        // From here t runs from 0 at the bang to 1 when the sparks are gone. With the rise, a
        // shell is visible for 0.52 of the loop, so several overlap.
        double t = (a - rise) / life;
        if (t > 1) continue;
        const double fade = 1 - t * t;
        // the glow of the burst, brightest at the bang
        QRadialGradient glow(burst, reach * (0.5 + 0.6 * t));
        QColor core = color.lighter(130);
        core.setAlpha(int(150 * fade * (1 - 0.6 * t)));
        glow.setColorAt(0, core);
        glow.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(burst, glow.radius(), glow.radius());
        for (int k = 0; k < sparks; ++k) {
            double angle = 2 * M_PI * k / sparks + rng.range(-0.05, 0.05);
            double speed = rng.range(0.8, 1.0) * reach;
            auto position = [&](double tt) {
                // Sparks shoot out fast and then brake: at tt = 0.5 they have covered about 78% of
                // their travel but only a quarter of their fall. The base 1 - tt must not go
                // negative, as pow would then give NaN; the t > 1 test above sees to that.
                double travel = speed * (1 - std::pow(1 - tt, 2.2));
                return burst + QPointF(std::cos(angle) * travel, std::sin(angle) * travel + fall * tt * tt);
            };
            QColor c = k % 3 ? color : second;
            // a trail that fades towards its tail
            QPointF now = position(t), before = position(std::max(0.0, t - 0.22));
            QLinearGradient trail(before, now);
            trail.setColorAt(0, QColor(c.red(), c.green(), c.blue(), 0));
            trail.setColorAt(1, QColor(c.red(), c.green(), c.blue(), int(255 * fade)));
            p.setPen(QPen(QBrush(trail), 3.2 * (1 - t) + 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(before, now);
            // the glowing head
            QColor halo = c.lighter(120);
            halo.setAlpha(int(90 * fade));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(now, 5 * (1 - t) + 2.5, 5 * (1 - t) + 2.5);
            // After 0.7 of its life only every third spark keeps a bright centre, and which third
            // changes with each sixtieth of the loop, so the dying sparks twinkle.
            if (t < 0.7 || (k + int(phase * 60)) % 3 == 0) {
                p.setBrush(QColor(255, 250, 225, int(255 * fade)));
                p.drawEllipse(now, 1.8, 1.8);
            }
        }
        if (t < 0.15) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 230));
            p.drawEllipse(burst, 16 * (1 - t / 0.15) + 2, 16 * (1 - t / 0.15) + 2);
        }
    }
}

// Pixel art: drawn on a coarse grid and scaled up with hard edges.
void pixelParty(QPainter& p, double phase) {
    // One art pixel covers 540 / 90 = 6 units. The grid must divide W exactly, or the integer cell
    // would leave the art smaller than the picture.
    constexpr int grid = 90, cell = int(W) / grid;
    QImage art(grid, grid, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    // Shapes may hang over the edge, so cells outside the grid are dropped here instead of at
    // every call.
    auto plot = [&art](int x, int y, QRgb color) {
        if (x >= 0 && y >= 0 && x < grid && y < grid) art.setPixel(x, y, color);
    };
    Rng rng(55);
    const QRgb palette[] = {qRgb(255, 77, 109),  qRgb(255, 196, 0),   qRgb(41, 173, 255), qRgb(0, 228, 54),
                            qRgb(255, 119, 168), qRgb(131, 118, 156), qRgb(255, 163, 0)};
    // Balloons: an 7 x 9 oval with a highlight, rising a whole lap per loop.
    static const char* balloonRows[] = {"..###..", ".#####.", "##o####", "#o#####", "#######",
                                        "#######", ".#####.", "..###..", "...#..."};
    for (int i = 0; i < 7; ++i) {
        int x0 = 4 + i * 12 + rng.below(5);
        double y0 = rng.range(0, grid + 16);
        int y = int(lap(y0, phase, 1, grid + 16)) - 12;
        // The lap value grows downwards, so this flip turns falling into rising. A lap value of 12
        // becomes 0 and then 90, just below the last row; 52 becomes 40 and then 50.
        y = grid - y;
        int sway = int(std::lround(1.4 * wave(phase, 2, rng.unit())));
        QRgb body = palette[i % 7];
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 7; ++c) {
                char ch = balloonRows[r][c];
                if (ch == '#') plot(x0 + c + sway, y + r, body);
                if (ch == 'o') plot(x0 + c + sway, y + r, qRgb(255, 255, 255));
            }
        // The string starts under the knot in column 3 and steps sideways every two rows: offsets
        // 0, 0, 1, 1, 0, 0.
        for (int s = 0; s < 6; ++s)
            plot(x0 + 3 + sway + (s / 2 % 2), y + 9 + s, qRgb(240, 240, 240));
    }
    // Confetti squares falling two laps per loop.
    for (int i = 0; i < 60; ++i) {
        int x = rng.below(grid);
        double y0 = rng.range(0, grid);
        int laps = 1 + rng.below(2);
        int y = int(lap(y0, phase, laps, grid));
        QRgb color = palette[rng.below(7)];
        // The square shifts one cell sideways every six rows, which makes it flutter. The second
        // cell must use the same shift to stay attached.
        plot(x + (int(y / 6) % 2), y, color);
        if (rng.chance(0.5)) plot(x + (int(y / 6) % 2) + 1, y, color);
    }
    // Sparkles: plus shapes that blink on and off.
    for (int i = 0; i < 14; ++i) {
        // The margin of three cells keeps arms of up to two cells inside the grid.
        int x = 3 + rng.below(grid - 6), y = 3 + rng.below(grid - 6);
        double w = wave(phase, 2, rng.unit());
        if (w < -0.2) continue;
        QRgb color = w > 0.5 ? qRgb(255, 255, 255) : qRgb(255, 236, 39);
        plot(x, y, color);
        int arm = w > 0.5 ? 2 : 1;
        for (int d = 1; d <= arm; ++d)
            plot(x + d, y, color), plot(x - d, y, color), plot(x, y + d, color), plot(x, y - d, color);
    }
    // Hearts that pulse in place.
    static const char* heartRows[] = {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."};
    for (int i = 0; i < 4; ++i) {
        int x0 = i % 2 ? grid - 14 : 6, y0 = i < 2 ? 6 : grid - 14;
        // A heart keeps its size and is left out while its wave is below -0.5; the quarter offsets
        // keep the four from blinking together.
        if (wave(phase, 4, i * 0.25) < -0.5) continue;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (heartRows[r][c] == '#') plot(x0 + c, y0 + r, palette[0]);
    }
    // Smooth pixmap scaling is off by default on a painter and must stay off here, since it would
    // blur the pixel edges.
    p.drawImage(QRectF(0, 0, grid * cell, grid * cell), art);
}

// The rotations add up, six times 60 degrees, and the restore puts the caller's pen and transform
// back. Branches shorten towards the tip: for radius 20 they reach 6.6 units sideways at 0.45 of
// the arm and 3.6 at 0.7.
void snowflake(QPainter& p, QPointF centre, double radius, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(QColor(255, 255, 255), std::max(1.6, radius * 0.13), Qt::SolidLine, Qt::RoundCap));
    for (int arm = 0; arm < 6; ++arm) {
        p.drawLine(QPointF(0, 0), QPointF(0, -radius));
        for (double t : {0.45, 0.7}) {
            double branch = radius * (1 - t) * 0.6;
            p.drawLine(QPointF(0, -radius * t), QPointF(branch, -radius * t - branch));
            p.drawLine(QPointF(0, -radius * t), QPointF(-branch, -radius * t - branch));
        }
        p.rotate(60);
    }
    p.restore();
}

void snowfall(QPainter& p, double phase) {
    Rng rng(66);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 150; ++i) {
        double r = rng.range(2, 4.5), span = W + 20;
        double x0 = rng.range(0, W), y0 = rng.range(0, span), drift = rng.range(6, 18), offset = rng.unit();
        double y = lap(y0, phase, 1, span) - 10, x = x0 + drift * wave(phase, 2, offset);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    for (int i = 0; i < 28; ++i) {
        double radius = rng.range(9, 20), span = W + 60;
        double x0 = rng.range(0, W), y0 = rng.range(0, span), drift = rng.range(10, 26), offset = rng.unit();
        // Bigger flakes fall twice as fast, so they seem nearer. The chance only picks the
        // direction of the spin.
        int laps = radius > 15 ? 2 : 1, turns = rng.chance(0.5) ? 1 : -1;
        double y = lap(y0, phase, laps, span) - 30, x = x0 + drift * wave(phase, 1, offset);
        // A flake looks the same after every 60 degrees, so a sixth of a turn is enough to close
        // the loop, and the slow spin suits snow.
        snowflake(p, QPointF(x, y), radius, rng.range(0, 60) + 60.0 * turns * phase);
    }
}

} // namespace

// The strings become GIF file names in writeTheme, so editing one renames an output. Jobs keep
// references to these entries and run later, which the static vector allows. Frame count times
// delay gives the loop time: 40 frames of 5 hundredths last 2 seconds. Keep the counts even,
// because the thumbnail takes every second frame and an odd count would make its loop stumble.
const std::vector<ThemeAnimation>& themeAnimations() {
    static const std::vector<ThemeAnimation> animations{{"Rain", "Rain1", 40, 5, rain},
                                                        {"Coffetti", "Confetti1", 60, 5, confettiFall},
                                                        {"Comic", "Comic1", 60, 5, comic},
                                                        {"Cracker", "Cracker1", 60, 5, fireworks},
                                                        {"Pixel polly", "polly1", 40, 10, pixelParty},
                                                        {"Snowfall", "Snowfall1", 80, 5, snowfall}};
    return animations;
}
