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
// 0 < v < 1, without branches (they keep loops from being vectorised).
inline bool within(float v) {
    return (v > 0) & (v < 1);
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

// The row loops take everything by value: values read through a reference could change with any
// store to the rows (as far as the compiler knows), which keeps it from vectorising them.
struct CubeShape {
    float p, unzoom, fromShrink, toShrink, invWidth;
};

void cubeRow(const CubeShape s, const Picture picture, const float y, const RowChoices c, const int count) {
    constexpr float kFloatingGap = 0.03f;
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) + 0.5f) * s.invWidth;
        const float px = (1 + s.unzoom) * x - s.unzoom / 2, py = (1 + s.unzoom) * y - s.unzoom / 2;
        // The old face spans [p, 1] and narrows to the right; the new one spans [0, p] and
        // narrows to the left.
        const float aFrom = (px - s.p) / (1 - s.p);
        const float bFrom = 0.5f + (py - 0.5f) / (1 - s.fromShrink * aFrom);
        const float aTo = px / s.p;
        const float bTo = 0.5f + (py - 0.5f) / (1 - s.toShrink * (1 - aTo));
        const bool onFrom = within(aFrom) & within(bFrom), onTo = within(aTo) & within(bTo);
        const bool belowFrom = within(aFrom), belowTo = within(aTo);
        const bool useFrom = onFrom | (!onTo & belowFrom);
        const float mirrored = floorRow(useFrom ? bFrom : bTo, kFloatingGap);
        const bool reflects = (belowFrom | belowTo) & within(mirrored);
        const bool onFace = onFrom | onTo;
        c.which[i] = (onFace | reflects) ? (useFrom ? 1.f : 0.f) : -1.f;
        c.columns[i] = picture.columnPosition(useFrom ? aFrom : aTo);
        c.rows[i] = picture.rowPosition(onFace ? (useFrom ? bFrom : bTo) : mirrored);
        c.scales[i] = onFace ? 1.f : reflectionScale(mirrored);
    }
}

struct DoorwayShape {
    float p, distance, invWidth;
};

void doorwayRow(const DoorwayShape s, const Picture picture, const float y, const RowChoices c,
                const int count) {
    constexpr float kPerspective = 0.4f, kFloorGap = 0.02f;
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) + 0.5f) * s.invWidth;
        // The panels slide apart and their inner edges grow taller.
        const float panel = 2 * std::abs(x - 0.5f) - s.p;
        const float xf = x > 0.5f ? x - s.p / 2 : x + s.p / 2;
        const float k = 1 / (1 + kPerspective * s.p * (1 - panel));
        const float yf = k * y + k * (1 - k) / 2;
        const bool onFrom = (panel > 0) & within(xf) & within(yf);
        const float xt = 0.5f + (x - 0.5f) * s.distance, yt = 0.5f + (y - 0.5f) * s.distance;
        const bool onTo = within(xt) & within(yt);
        const float mirrored = floorRow(yt, kFloorGap);
        const bool reflects = within(xt) & within(mirrored);
        const bool onFace = onFrom | onTo;
        c.which[i] = (onFace | reflects) ? (onFrom ? 1.f : 0.f) : -1.f;
        c.columns[i] = picture.columnPosition(onFrom ? xf : xt);
        c.rows[i] = picture.rowPosition(onFace ? (onFrom ? yf : yt) : mirrored);
        c.scales[i] = onFace ? 1.f : reflectionScale(mirrored);
    }
}
} // namespace

void cube(const Frame& f) {
    constexpr float kPerspective = 0.7f, kUnzoom = 0.3f;
    const float p = f.p;
    const CubeShape shape{p, kUnzoom * 2 * (0.5f - std::abs(0.5f - p)), (1 - kPerspective) * p,
                          (1 - kPerspective) * (1 - p * p), 1.f / float(f.width)};
    const SimdPath path = simdPath();
    shadeRows(f, [&](int, float y, Color* row) {
        const RowChoices choices(f.width);
        vectorised(path, [&] { cubeRow(shape, f.from, y, choices, f.width); });
        choices.shade(f, row, path);
    });
}

void doorway(const Frame& f) {
    constexpr float kDepth = 3;
    const DoorwayShape shape{f.p, mix(1, kDepth, 1 - f.p), 1.f / float(f.width)};
    const SimdPath path = simdPath();
    shadeRows(f, [&](int, float y, Color* row) {
        const RowChoices choices(f.width);
        vectorised(path, [&] { doorwayRow(shape, f.from, y, choices, f.width); });
        choices.shade(f, row, path);
    });
}

} // namespace transitions::kernels
