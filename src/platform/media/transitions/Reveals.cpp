#include "platform/media/transitions/FastTrig.h"
#include "platform/media/transitions/Hash.h"
#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/PixelCopy.h"
#include "platform/media/transitions/RowBlend.h"
#include "platform/media/transitions/Textures.h"

#include <vector>

namespace transitions::kernels {

void angular(const Frame& f) {
    constexpr float kStartAngle = kPi / 2;
    // Shares of the turn closer than this to the progress, or to the start where the share wraps
    // from 1 to 0, are decided with the library's atan2, as the approximation might tip them.
    constexpr float kUndecidedBand = 1e-4f;
    auto share = [](float angle) { return fract((angle + kStartAngle + kPi) / (2 * kPi)); };
    const float p = f.p, invWidth = 1.f / float(f.width), invHeight = 1.f / float(f.height);
    const SimdPath path = simdPath();
    parallelRows(f.height, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const float y = 1 - (float(j) + 0.5f) * invHeight;
            // 1 shows the new picture, 0 the old one, anything else is undecided.
            float* choice = scratchRow(0, f.width);
            vectorised(path, [&, p, y, invWidth, count = f.width] {
                for (int i = 0; i < count; ++i) {
                    const float dx = (float(i) + 0.5f) * invWidth - 0.5f, dy = y - 0.5f;
                    // The centre has no angle: the library decides it.
                    const bool atCentre = (dx == 0) & (dy == 0);
                    const float a = share(fastAtan2(dy, atCentre ? 1.f : dx));
                    const bool decided = !atCentre & (std::abs(a - p) > kUndecidedBand) &
                                         (a > kUndecidedBand) & (a < 1 - kUndecidedBand);
                    choice[i] = decided ? float(a < p) : 0.5f;
                }
            });
            for (int i = 0; i < f.width; ++i)
                if (choice[i] == 0.5f) {
                    const float x = (float(i) + 0.5f) * invWidth;
                    choice[i] = float(share(std::atan2(y - 0.5f, x - 0.5f)) < p);
                }
            pickPixels(choice, f.from.data() + j * f.from.stride(), f.to.data() + j * f.to.stride(), f.width,
                       f.out.data + std::ptrdiff_t(j) * f.out.stride, path);
        }
    });
}

namespace {
// Two triangles growing from opposite edges into a bow tie; `vertical` grows them from the top
// and bottom instead of the sides. The half nearer the origin starts 0.1 later.
void bowTie(const Frame& f, bool vertical) {
    constexpr float kSoftness = 0.005f, kDelay = 0.1f;
    const float p = f.p;
    shade(f, [&](int i, int j, float x, float y) {
        const float along = vertical ? y : x, across = vertical ? x : y;
        const Color from = f.from.pixel(i, j);
        if (p < kDelay && along < 0.5f) return from;
        const float m = std::min(along, 1 - along), a = std::abs(across - 0.5f);
        if (a + m > p) return from;
        const float depth = (p - m - a) / std::sqrt(2.f);
        return mix(from, f.to.pixel(i, j), std::min(1.f, depth / kSoftness));
    });
}
} // namespace

void bowTieHorizontal(const Frame& f) {
    bowTie(f, false);
}
void bowTieVertical(const Frame& f) {
    bowTie(f, true);
}

void leaf(const Frame& f) {
    const float scale = 1 / (10 * std::pow(f.p, 3.5f));
    const float invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRows(f, [&](int j, float y, Color* row) {
        // Which pixels of the row lie inside the leaf, in a loop the compiler vectorises.
        float* inside = scratchRow(0, f.width);
        vectorised(path, [&, scale, y, invWidth, count = f.width] {
            for (int i = 0; i < count; ++i) {
                const float x = (float(i) + 0.5f) * invWidth;
                const float qx = (x - 0.5f) * scale, qy = (y - 0.5f) * scale + 0.35f;
                const float rho = length(qx, qy);
                // cos kφ as the real part of (cos φ + i sin φ)^k, by repeated squaring: no trig.
                const float c = rho > 0 ? qx / rho : 1, s = rho > 0 ? qy / rho : 0;
                struct Unit {
                    float re, im;
                    Unit operator*(Unit o) const { return {re * o.re - im * o.im, re * o.im + im * o.re}; }
                };
                const Unit z1{c, s}, z2 = z1 * z1, z4 = z2 * z2, z8 = z4 * z4, z16 = z8 * z8, z24 = z16 * z8;
                const Unit z64 = (z16 * z16) * (z16 * z16), z200 = z64 * z64 * z64 * z8;
                const float radius =
                    0.18f * (1 + s) * (1 + 0.9f * z8.re) * (1 + 0.1f * z24.re) * (0.9f + 0.05f * z200.re);
                inside[i] = rho < radius ? 1.f : 0.f;
            }
        });
        for (int i = 0; i < f.width; ++i)
            row[i] = inside[i] != 0 ? f.to.pixel(i, j) : f.from.pixel(i, j);
    });
}

namespace {
// `shown` through a centred window, a plain colour around it: a pixel is seen when seen(distance)
// holds for its distance from the centre, measured with rows scaled by 1 / yScale. Whole runs of
// each row are copied or filled.
template <class Seen>
void centredWindow(const Frame& f, const Picture& shown, Color around, float radius, float yScale,
                   Seen seen) {
    const float invWidth = 1.f / float(f.width), invHeight = 1.f / float(f.height);
    uint8_t fill[4];
    store(fill, around);
    parallelRows(f.height, [&](int firstRow, int endRow) {
        for (int j = firstRow; j < endRow; ++j) {
            const float dy = (1 - (float(j) + 0.5f) * invHeight - 0.5f) / yScale;
            const Span inside = centredSpan(f.width, chordHalfWidth(radius, dy, f.width), [&](int i) {
                return seen(length((float(i) + 0.5f) * invWidth - 0.5f, dy));
            });
            uint8_t* out = f.out.data + std::ptrdiff_t(j) * f.out.stride;
            fillRow(fill, {0, inside.begin}, out);
            copyOpaque(shown.data() + std::ptrdiff_t(j) * shown.stride(), inside, out);
            fillRow(fill, {inside.end, f.width}, out);
        }
    });
}
} // namespace

void circle(const Frame& f) {
    const float radius = std::sqrt(8.f) * std::abs(f.p - 0.5f);
    centredWindow(f, f.p < 0.5f ? f.from : f.to, gray(0.1f), radius, 1,
                  [radius](float distance) { return !(distance > radius); });
}

void circleCrop(const Frame& f) {
    const float radius = std::pow(2 * std::abs(f.p - 0.5f), 3.f);
    const float ratio = float(f.width) / float(f.height);
    centredWindow(f, f.p < 0.5f ? f.from : f.to, kBlack, radius, ratio,
                  [radius](float distance) { return !(distance >= radius); });
}

namespace {
constexpr float kOpeningEdge = 0.3f;

// Where a pixel lies on Circle Open's soft edge, from its offsets to the centre (dx, and dy
// squared): 0 or less inside the opening (the new picture alone), 1 or more outside it (the old
// picture alone).
inline float openingEdge(float dx, float dy2, float reach) {
    return (std::sqrt(2.f) * std::sqrt(dx * dx + dy2) - reach + kOpeningEdge) / kOpeningEdge;
}

// The new picture's weight in columns [begin, end) of a row; a plain loop that vectorises.
inline void openingWeights(float* weights, int begin, int end, float invWidth, float dy2, float reach) {
    for (int i = begin; i < end; ++i) {
        const float s = clamp01(openingEdge((float(i) + 0.5f) * invWidth - 0.5f, dy2, reach));
        weights[i] = 1 - s * s * (3 - 2 * s);
    }
}
} // namespace

void circleOpen(const Frame& f) {
    const float reach = f.p * (1 + kOpeningEdge);
    const float invWidth = 1.f / float(f.width), invHeight = 1.f / float(f.height);
    const SimdPath path = simdPath();
    parallelRows(f.height, [&](int firstRow, int endRow) {
        float* weights = scratchRow(0, f.width);
        for (int j = firstRow; j < endRow; ++j) {
            const float dy = 1 - (float(j) + 0.5f) * invHeight - 0.5f, dy2 = dy * dy;
            const auto edgeAt = [&](int i) {
                return openingEdge((float(i) + 0.5f) * invWidth - 0.5f, dy2, reach);
            };
            // The row's chord of the circle where the edge is at `reached` (distances count √2 times).
            const auto halfWidth = [&](float reached) {
                return chordHalfWidth(reached / std::sqrt(2.0), dy, f.width);
            };
            // Only the pixels on the soft edge, between these two runs, are blended.
            const Span opened =
                centredSpan(f.width, halfWidth(reach - kOpeningEdge), [&](int i) { return edgeAt(i) <= 0; });
            const Span touched = centredSpan(f.width, halfWidth(reach), [&](int i) { return edgeAt(i) < 1; });
            const uint8_t* from = f.from.data() + std::ptrdiff_t(j) * f.from.stride();
            const uint8_t* to = f.to.data() + std::ptrdiff_t(j) * f.to.stride();
            uint8_t* out = f.out.data + std::ptrdiff_t(j) * f.out.stride;
            const auto blendEdge = [&](Span span) {
                vectorised(path,
                           [&] { openingWeights(weights, span.begin, span.end, invWidth, dy2, reach); });
                blendRow(path, from, to, weights, span, out);
            };
            copyOpaque(from, {0, touched.begin}, out);
            blendEdge({touched.begin, opened.begin});
            copyOpaque(to, opened, out);
            blendEdge({opened.end, touched.end});
            copyOpaque(from, {touched.end, f.width}, out);
        }
    });
}

void hatch(const Frame& f) {
    constexpr uint32_t kRowSalt = 0x68726f77, kColumnSalt = 0x68636f6c;
    constexpr float kThreshold = 3, kFade = 0.1f;
    const float p = f.p;
    const float fadeIn = smoothstep(0, kFade, p), fadeOut = smoothstep(1 - kFade, 1, p);
    std::vector<float> columnHash(std::size_t(f.width));
    for (int i = 0; i < f.width; ++i)
        columnHash[std::size_t(i)] = hash01(kColumnSalt, uint32_t(i));
    shade(f, [&](int i, int j, float x, float y) {
        // A pixel lights up once p passes the smaller of its row's and column's hash plus its
        // distance from the centre.
        const float first = std::min(hash01(kRowSalt, uint32_t(j)), columnHash[std::size_t(i)]);
        const float lit = p - first >= length(x - 0.5f, y - 0.5f) / kThreshold ? 1.f : 0.f;
        return mix(f.from.pixel(i, j), f.to.pixel(i, j), fadeIn * mix(lit, 1, fadeOut));
    });
}

void wipe(const Frame& f) {
    constexpr float kSmoothness = 0.5f;
    const DirectionalRamp ramp(1, -1);
    const float reach = f.p * (1 + kSmoothness);
    shade(f, [&](int i, int j, float x, float y) {
        const float m = 1 - smoothstep(-kSmoothness, 0, ramp.at(x, y) - reach);
        return mix(f.from.pixel(i, j), f.to.pixel(i, j), m);
    });
}

void heart(const Frame& f) {
    const float scale = 1 / (1.6f * f.p);
    shade(f, [&](int i, int j, float x, float y) {
        const float ox = (x - 0.5f) * scale, oy = (y - 0.4f) * scale;
        const float a = ox * ox + oy * oy - 0.3f;
        return a * a * a <= ox * ox * oy * oy * oy ? f.to.pixel(i, j) : f.from.pixel(i, j);
    });
}

void luma(const Frame& f) {
    const auto map = spiralLumaMap(f.width, f.height);
    shade(f, [&](int i, int j, float, float) {
        const float order = (*map)[std::size_t(j) * std::size_t(f.width) + std::size_t(i)];
        return order >= f.p ? f.from.pixel(i, j) : f.to.pixel(i, j);
    });
}

void melt(const Frame& f) {
    constexpr uint32_t kSalt = 0x6d656c74;
    constexpr float kThreshold = 0.8f;
    constexpr float kOriginX = 1, kOriginY = 1;
    const float p = f.p, slowFade = p * p * p;
    // How far the paint has run from the corner in each column: a gentle hump plus a ragged offset.
    std::vector<float> reach(std::size_t(f.width));
    for (int i = 0; i < f.width; ++i) {
        const float x = (float(i) + 0.5f) / float(f.width);
        const float hump = 0.66f * std::exp(-std::pow((x - 0.63f) / 0.22f, 2.f));
        reach[std::size_t(i)] = p * (1 + std::exp(hump)) - hash01(kSalt, uint32_t(i));
    }
    shade(f, [&](int i, int j, float x, float y) {
        const Color from = f.from.pixel(i, j), to = f.to.pixel(i, j);
        const bool reached = length(x - kOriginX, y - kOriginY) <= reach[std::size_t(i)];
        return reached && luma601(from) < kThreshold ? to : mix(from, to, slowFade);
    });
}

} // namespace transitions::kernels
