#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/PixelCopy.h"

#include <algorithm>
#include <functional>

namespace transitions::kernels {

namespace {

constexpr float kRadius = 1 / (2 * kPi);
constexpr float kCos100 = -0.173648f, kSin100 = 0.984808f;

// Distance of a picture position to the picture's edge (to the nearest corner when it lies
// beyond a corner).
float edgeDistance(float qx, float qy) {
    const bool outsideX = qx < 0 || qx > 1, outsideY = qy < 0 || qy > 1;
    if (outsideX && outsideY) return length(qx - (qx < 0 ? 0.f : 1.f), qy - (qy < 0 ? 0.f : 1.f));
    return std::min(std::min(std::abs(qx), std::abs(1 - qx)), std::min(std::abs(qy), std::abs(1 - qy)));
}

// Steep antialiased step: `outer` when delta <= 0, `inner` from 2/512 on.
Color soften(Color inner, Color outer, float delta) {
    const float t = 512 * delta;
    if (t < 0) return outer;
    if (t > 2) return inner;
    const float s = 1 - t / 2;
    return inner + (outer - inner) * (s * s * s);
}

// The old picture peeling off as a paper roll moving from the top-right corner towards the left.
class PaperRoll {
  public:
    PaperRoll(const Frame& f) : f_(f), amount_(-0.42f + 1.67f * f.p) {}

    // Old: the old picture untouched, ahead of the roll. New: the new picture with no shadow.
    enum class Region { Old, Roll, New };
    Region region(float x, float y) const {
        const float fromAxis = across(x, y) - amount_;
        if (fromAxis > kRadius) return Region::Old;
        return -2 * kRadius - fromAxis >= 0 ? Region::New : Region::Roll;
    }

    Color shade(int i, int j, float x, float y) const {
        // Sheet frame: across runs across the roll, along runs along its axis.
        const float along = kCos100 * x + kSin100 * y - 0.801f;
        const float fromAxis = across(x, y) - amount_;
        if (fromAxis > kRadius) return f_.from.pixel(i, j);
        if (fromAxis < -kRadius) return uncovered(i, j, along, fromAxis);
        const float angle = std::acos(std::clamp(fromAxis / kRadius, -1.f, 1.f)) + 2 * kPi * amount_ - kPi;
        const float wrapped = modulo(angle, 2 * kPi);
        if ((wrapped > kPi && amount_ < 0.5f) || (wrapped > kPi / 2 && amount_ < 0))
            return under(i, j, along, fromAxis);
        const Point q = sheetPoint(along, angle);
        if (!insideClosed(q.x, q.y)) return underShadow(i, j, along, fromAxis, q);
        const Color front = fromAxis < 0 ? kBlack : f_.from.pixel(i, j);
        const Color edge = soften(back(q, fromAxis), front, kRadius - std::abs(fromAxis));
        return soften(edge, underShadow(i, j, along, fromAxis, q), edgeDistance(q.x, q.y));
    }

  private:
    static float across(float x, float y) { return -kSin100 * x + kCos100 * y + 0.89f; }

    struct Point {
        float x, y;
    };

    // Picture position of the sheet point at roll angle `angle` along the axis.
    static Point sheetPoint(float along, float angle) {
        const float w = angle / (2 * kPi);
        return {kCos100 * along - kSin100 * w + 0.985f, kSin100 * along + kCos100 * w + 0.985f};
    }

    // Behind the roll: the new picture, darkened by the roll's shadow next to it.
    Color uncovered(int i, int j, float along, float fromAxis) const {
        const float mirrored = -2 * kRadius - fromAxis;
        const float angle = std::acos(std::clamp(mirrored / kRadius, -1.f, 1.f)) + 2 * kPi * amount_ - kPi;
        const Point q = sheetPoint(along, angle);
        float shadow = 0;
        if (mirrored < 0 && insideClosed(q.x, q.y) && (angle < kPi || amount_ > 0.5f)) {
            const float depth = -mirrored / kRadius;
            shadow = 0.5f * (1 - length(q.x - 0.5f, q.y - 0.5f) / 0.71f) * depth * depth * depth;
        }
        return f_.to.pixel(i, j) - gray(shadow);
    }

    // What shows beside the roll: the old picture before the roll reaches it, else the sheet's
    // underside or the new picture.
    Color under(int i, int j, float along, float fromAxis) const {
        if (fromAxis > 0) return f_.from.pixel(i, j);
        const float angle = kPi + 2 * kPi * amount_ - std::acos(std::clamp(fromAxis / kRadius, -1.f, 1.f));
        const Point q = sheetPoint(along, angle);
        if (!insideClosed(q.x, q.y)) return f_.to.pixel(i, j);
        return soften(f_.from.at(q.x, q.y), kBlack, edgeDistance(q.x, q.y));
    }

    Color underShadow(int i, int j, float along, float fromAxis, Point q) const {
        const float darkening = std::max(0.f, (1 - 30 * edgeDistance(q.x, q.y)) / 3) * std::max(amount_, 0.f);
        return under(i, j, along, fromAxis) - gray(darkening);
    }

    // The paper's back: light grey with a faint ghost of the picture, brightest at the roll's top.
    Color back(Point q, float fromAxis) const {
        const Color ghost = f_.from.at(q.x, q.y);
        const float level = (ghost[0] + ghost[1] + ghost[2]) / 15 + 0.4f +
                            0.4f * std::pow(std::max(0.f, 1 - std::abs(fromAxis) / kRadius), 0.2f);
        return gray(level);
    }

    const Frame& f_;
    float amount_;
};

} // namespace

void inverted(const Frame& f) {
    const PaperRoll roll(f);
    const float invWidth = 1.f / float(f.width), invHeight = 1.f / float(f.height);
    parallelRows(f.height, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const float y = 1 - (float(j) + 0.5f) * invHeight;
            auto x = [&](int i) { return (float(i) + 0.5f) * invWidth; };
            // Along a row the distance from the roll's axis only falls: the old picture, then the
            // roll, then the new picture.
            auto regionAt = [&](int i) { return roll.region(x(i), y); };
            // The first column from `from` on where `holds` is true (once true, it stays true).
            auto firstWhere = [&](int from, auto holds) {
                int low = from, high = f.width;
                while (low < high) {
                    const int middle = low + (high - low) / 2;
                    if (holds(middle))
                        high = middle;
                    else
                        low = middle + 1;
                }
                return low;
            };
            const int first = firstWhere(0, [&](int i) { return regionAt(i) != PaperRoll::Region::Old; });
            const int last = firstWhere(first, [&](int i) { return regionAt(i) == PaperRoll::Region::New; });
            uint8_t* out = f.out.data + std::ptrdiff_t(j) * f.out.stride;
            copyOpaque(f.from.data() + j * f.from.stride(), first, out);
            copyOpaque(f.to.data() + j * f.to.stride() + 4 * last, f.width - last, out + 4 * last);
            Color* colors = scratchColors(0, f.width);
            for (int i = first; i < last; ++i)
                colors[i] = roll.shade(i, j, x(i), y);
            storeRow(colors + first, last - first, out + 4 * first);
        }
    });
}

} // namespace transitions::kernels
