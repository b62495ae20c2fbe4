#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/SampleEither.h"

namespace transitions::kernels {

namespace {
constexpr float kReflection = 0.4f;

// Below a face whose (negative) texture row at this pixel is `b`, the black floor shows a faint
// mirror image of the face's row floorRow(b); `gap` is the space between face and floor.
inline float floorRow(float b, float gap) {
    return -1.2f * b - gap;
}
inline bool onFloor(float mirrored) {
    return mirrored > 0 && mirrored < 1;
}
inline float reflectionScale(float mirrored) {
    return kReflection * (1 - mirrored);
}

// Each pixel shows one sample of one picture times a brightness (1 on a face, less on the floor),
// or black: the kernels compute the choices and positions of a row in a vectorised loop, then
// sample each picture once per pixel that shows it.
struct RowChoices {
    float *which, *columns, *rows, *scales; // which: 1 the old picture, 0 the new one, -1 black

    explicit RowChoices(int width)
        : which(scratchRow(0, width)), columns(scratchRow(1, width)), rows(scratchRow(2, width)),
          scales(scratchRow(3, width)) {}

    void shade(const Frame& f, Color* row, SimdPath path) const {
        sampleEither(f.from, f.to, which, columns, rows, f.width, row, path);
        for (int i = 0; i < f.width; ++i)
            row[i] = row[i] * scales[i];
    }
};
} // namespace

void cube(const Frame& f) {
    constexpr float kPerspective = 0.7f, kUnzoom = 0.3f, kFloatingGap = 0.03f;
    const float p = f.p;
    const float unzoom = kUnzoom * 2 * (0.5f - std::abs(0.5f - p));
    const float fromShrink = (1 - kPerspective) * p, toShrink = (1 - kPerspective) * (1 - p * p);
    const float invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRows(f, [&](int, float y, Color* row) {
        const RowChoices choices(f.width);
        vectorised(
            path, [&, p, y, unzoom, fromShrink, toShrink, invWidth, picture = f.from, count = f.width] {
                for (int i = 0; i < count; ++i) {
                    const float x = (float(i) + 0.5f) * invWidth;
                    const float px = (1 + unzoom) * x - unzoom / 2, py = (1 + unzoom) * y - unzoom / 2;
                    // The old face spans [p, 1] and narrows to the right; the new one spans [0, p] and
                    // narrows to the left.
                    const float aFrom = (px - p) / (1 - p);
                    const float bFrom = 0.5f + (py - 0.5f) / (1 - fromShrink * aFrom);
                    const float aTo = px / p;
                    const float bTo = 0.5f + (py - 0.5f) / (1 - toShrink * (1 - aTo));
                    const bool onFrom = insideOpen(aFrom, bFrom), onTo = !onFrom && insideOpen(aTo, bTo);
                    const bool belowFrom = aFrom > 0 && aFrom < 1;
                    const bool belowTo = aTo > 0 && aTo < 1;
                    const bool useFrom = onFrom || (!onTo && belowFrom);
                    const float mirrored = floorRow(useFrom ? bFrom : bTo, kFloatingGap);
                    const bool reflects = (belowFrom || belowTo) && onFloor(mirrored);
                    const bool black = !onFrom && !onTo && !reflects;
                    choices.which[i] = black ? -1.f : float(useFrom);
                    choices.columns[i] = picture.columnPosition(useFrom ? aFrom : aTo);
                    choices.rows[i] = picture.rowPosition(onFrom ? bFrom : onTo ? bTo : mirrored);
                    choices.scales[i] = onFrom || onTo ? 1.f : reflectionScale(mirrored);
                }
            });
        choices.shade(f, row, path);
    });
}

void doorway(const Frame& f) {
    constexpr float kPerspective = 0.4f, kDepth = 3, kFloorGap = 0.02f;
    const float p = f.p;
    const float distance = mix(1, kDepth, 1 - p);
    const float invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRows(f, [&](int, float y, Color* row) {
        const RowChoices choices(f.width);
        vectorised(path, [&, p, y, distance, invWidth, picture = f.from, count = f.width] {
            for (int i = 0; i < count; ++i) {
                const float x = (float(i) + 0.5f) * invWidth;
                // The panels slide apart and their inner edges grow taller.
                const float panel = 2 * std::abs(x - 0.5f) - p;
                const float xf = x > 0.5f ? x - p / 2 : x + p / 2;
                const float k = 1 / (1 + kPerspective * p * (1 - panel));
                const float yf = k * y + k * (1 - k) / 2;
                const bool onFrom = panel > 0 && insideOpen(xf, yf);
                const float xt = 0.5f + (x - 0.5f) * distance, yt = 0.5f + (y - 0.5f) * distance;
                const bool onTo = insideOpen(xt, yt);
                const float mirrored = floorRow(yt, kFloorGap);
                const bool reflects = xt > 0 && xt < 1 && onFloor(mirrored);
                const bool black = !onFrom && !onTo && !reflects;
                choices.which[i] = black ? -1.f : float(onFrom);
                choices.columns[i] = picture.columnPosition(onFrom ? xf : xt);
                choices.rows[i] = picture.rowPosition(onFrom ? yf : onTo ? yt : mirrored);
                choices.scales[i] = onFrom || onTo ? 1.f : reflectionScale(mirrored);
            }
        });
        choices.shade(f, row, path);
    });
}

} // namespace transitions::kernels
