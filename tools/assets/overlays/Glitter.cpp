// Glitter overlays: 1080 x 1080 transparent sparkle pictures (four-point
// glints with a soft glow, out-of-focus lights and fine shimmer dust) in
// different colours and spreads, and thumbnails over a dark card.
#include "Backdrops.h"
#include "ImageEffects.h"
#include "Jobs.h"
#include "Motifs.h"
#include "Placement.h"
#include "Rng.h"

#include <QPainter>
#include <cmath>

namespace {

// Canvas side in pixels. The dust radii and the band width in place() are fixed pixel values, so
// they don't scale with it.
constexpr double S = 1080;

enum class Spread { Edges, Even, Corners, FromTop, Diagonal };

struct GlitterStyle {
    std::vector<QColor> colors;
    int dust, lights, glints;
    Spread spread;
};

// Built once, on first use. A row's position sets both its output number and its random seed, so
// inserting or reordering rows renames and redraws the pictures after that point; append new
// styles at the end.
const std::vector<GlitterStyle>& styles() {
    static const std::vector<GlitterStyle> all{
        {{QColor(255, 214, 110), QColor(236, 178, 60), QColor(255, 240, 190)}, 7000, 40, 30, Spread::Edges},
        {{QColor(235, 238, 245), QColor(200, 206, 220), QColor(255, 255, 255)}, 4000, 24, 30, Spread::Even},
        {{QColor(246, 180, 160), QColor(232, 150, 140), QColor(255, 220, 200)},
         7000,
         40,
         26,
         Spread::Corners},
        {{QColor(255, 120, 180), QColor(255, 170, 210), QColor(255, 220, 240)}, 9000, 50, 34, Spread::Edges},
        {{QColor(150, 210, 255), QColor(200, 235, 255), QColor(255, 255, 255)},
         6000,
         40,
         30,
         Spread::FromTop},
        {{QColor(180, 120, 255), QColor(210, 170, 255), QColor(240, 220, 255)}, 4000, 30, 28, Spread::Even},
        {{QColor(255, 90, 110), QColor(255, 190, 70), QColor(120, 220, 120), QColor(90, 180, 255),
          QColor(190, 120, 255)},
         8000,
         50,
         30,
         Spread::Edges},
        {{QColor(60, 200, 140), QColor(140, 240, 190), QColor(220, 255, 235)}, 7000, 40, 26, Spread::Corners},
        {{QColor(220, 30, 60), QColor(255, 90, 110), QColor(255, 200, 200)}, 8000, 40, 30, Spread::Edges},
        {{QColor(250, 228, 190), QColor(240, 206, 150), QColor(255, 246, 226)}, 2000, 130, 16, Spread::Edges},
        {{QColor(60, 220, 220), QColor(140, 240, 240), QColor(220, 255, 255)}, 6000, 40, 30, Spread::FromTop},
        {{QColor(255, 190, 210), QColor(190, 230, 255), QColor(210, 245, 200), QColor(255, 236, 180)},
         5000,
         40,
         30,
         Spread::Even},
        {{QColor(255, 214, 110), QColor(230, 234, 244), QColor(255, 255, 255)},
         8000,
         40,
         30,
         Spread::Diagonal},
        {{QColor(214, 120, 70), QColor(240, 160, 100), QColor(255, 210, 170)}, 10000, 40, 30, Spread::Edges},
        {{QColor(200, 160, 240), QColor(230, 200, 255), QColor(255, 230, 250)},
         2500,
         110,
         18,
         Spread::Corners},
        {{QColor(255, 255, 255), QColor(220, 240, 255), QColor(255, 230, 250)}, 2500, 20, 60, Spread::Even},
    };
    return all;
}

QPointF place(Rng& rng, Spread spread) {
    switch (spread) {
    case Spread::Edges:
        return placement::nearEdge(rng, S, 380, 1.8);
    case Spread::Even:
        return {rng.range(0, S), rng.range(0, S)};
    case Spread::Corners:
        return placement::nearCorner(rng, S, rng.chance(0.5) ? 0 : 2, 620, 1.3);
    case Spread::FromTop:
        // The power crowds points towards the top: a unit value of 0.5 lands at about y = 235, so
        // half the points fall in the upper fifth or so.
        return {rng.range(0, S), S * std::pow(rng.unit(), 2.2)};
    case Spread::Diagonal: {
        // Two parallel bands cut off the top left and bottom right corners, from (0, 486) to (486,
        // 0) and from (594, 1080) to (1080, 594). The position along the band is even, while the
        // square root pulls the sideways offset towards the centre line. That offset is equal in x
        // and y, which is perpendicular to the bands, and reaches 182 pixels on each axis.
        double t = rng.unit(), across = 260 * (rng.unit() - 0.5) * std::pow(rng.unit(), 0.5) * 2;
        QPointF start = rng.chance(0.5) ? QPointF(0, S * 0.45) : QPointF(S * 0.55, S);
        QPointF end = start == QPointF(0, S * 0.45) ? QPointF(S * 0.45, 0) : QPointF(S, S * 0.55);
        return start + (end - start) * t + QPointF(across, across) * 0.7;
    }
    }
    // A spread without its own case would pile everything up at the top left corner.
    return {};
}

// Picks a base colour, which needs a non-empty list, and makes it slightly brighter about three
// times in ten, otherwise slightly darker or unchanged. Alpha falls between alphaLow and 255, so
// passing 255 gives full opacity.
QColor varied(Rng& rng, const std::vector<QColor>& colors, int alphaLow) {
    QColor c = colors[size_t(rng.below(int(colors.size())))];
    c = rng.chance(0.3) ? c.lighter(100 + rng.below(30)) : c.darker(100 + rng.below(25));
    c.setAlpha(alphaLow + rng.below(256 - alphaLow));
    return c;
}

QImage renderGlitter(int index) {
    const GlitterStyle& style = styles()[size_t(index)];
    QImage image = effects::transparentCanvas(int(S), int(S));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each picture seeds its own generator, so its random numbers don't depend on which other
    // pictures were drawn before it.
    Rng rng(2000 + uint64_t(index));
    // Layers go from back to front: soft lights, then dust, then glints, so the sharp sparkles are
    // never covered by the blur.
    for (int i = 0; i < style.lights; ++i)
        motifs::bokeh(p, place(rng, style.spread), rng.range(10, 46), varied(rng, style.colors, 255),
                      rng.range(0.25, 0.6));
    // Dust circles are about a pixel wide, so an outline would visibly enlarge them.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < style.dust; ++i) {
        p.setBrush(varied(rng, style.colors, 140));
        // Squaring favours small specks: radii span 0.8 to 3.2, but half of them stay under 1.4.
        double r = 0.8 + 2.4 * std::pow(rng.unit(), 2);
        p.drawEllipse(place(rng, style.spread), r, r);
    }
    for (int i = 0; i < style.glints; ++i)
        motifs::glint(p, place(rng, style.spread), rng.range(30, 96) * (rng.chance(0.15) ? 1.7 : 1),
                      varied(rng, style.colors, 255));
    return image;
}

} // namespace

// Nothing is rendered here; each job draws its picture when called and returns the result of
// saving it. The lambda captures by value because the loop variables and the caller's string may
// be gone by then. Names count from 1 while styles count from 0, so "glitter1" uses style 0.
std::vector<Job> glitterJobs(const QString& outputDir) {
    std::vector<Job> jobs;
    for (int i = 0; i < int(styles().size()); ++i) {
        QString number = QString::number(i + 1);
        jobs.push_back({"glitter" + number, [outputDir, i, number] {
                            return saveOverlayAndThumbnail(renderGlitter(i), backdrops::darkCard(int(S)),
                                                           outputDir, "glitter" + number,
                                                           "glitterThumbs" + number);
                        }});
    }
    return jobs;
}
