#include "platform/media/transitions/FixedRows.h"
#include "platform/media/transitions/Kernels.h"
#include "platform/media/transitions/RowSampling.h"
#include "platform/media/transitions/Textures.h"

#include <array>
#include <cstring>
#include <vector>

namespace transitions::kernels {

namespace {

// Crossfade of the new picture displaced by (1 - p)·Δ and the old one displaced by p·Δ with its red
// and blue channels pulled apart: four displacements, each a multiple of Δ.
constexpr int kFringeSamples = 4;

std::array<float, kFringeSamples> fringeFactors(float p) {
    constexpr float kSeparation = 0.3f;
    return {1 - p, p * (1 - kSeparation), p, p * (1 + kSeparation)};
}

// Writes the crossfade of the new picture's sample (samples[0]) with the old one's red, green and blue
// samples (samples[1], [2] and [3]); the texel rows are overwritten.
void fringedCrossfade(const Frame& f, int16_t* const* samples, uint8_t* out, SimdPath path) {
    vectorised(path, [=, count = f.width] {
        for (int i = 0; i < count; ++i) {
            samples[1][4 * i + 1] = samples[2][4 * i + 1];
            samples[1][4 * i + 2] = samples[3][4 * i + 2];
        }
    });
    mixTexels(samples[1], samples[0], fixedWeight(f.p), f.width, samples[1], path);
    storeTexels(samples[1], f.width, out);
}

constexpr float kWarpSmoothness = 0.1f;

// Warp's positions for one row: the old picture collapses into its centre and the new one expands
// out of it as the local progress w (a ramp across the diagonal) goes from 0 to 1. The pointers
// cannot overlap, so that the loop vectorises.
void centreWarpPositions(DirectionalRamp ramp, float reach, Picture pictures, float y, int count,
                         int32_t* __restrict weights, float* __restrict fromColumns,
                         float* __restrict fromRows, float* __restrict toColumns, float* __restrict toRows) {
    const float invWidth = 1.f / float(count), dy = y - 0.5f;
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) + 0.5f) * invWidth, dx = x - 0.5f;
        const float w = 1 - smoothstep(-kWarpSmoothness, 0, ramp.at(x, y) - reach);
        weights[i] = fixedWeight(w);
        fromColumns[i] = pictures.columnPosition(0.5f + dx * (1 - w));
        fromRows[i] = pictures.rowPosition(0.5f + dy * (1 - w));
        toColumns[i] = pictures.columnPosition(0.5f + dx * w);
        toRows[i] = pictures.rowPosition(0.5f + dy * w);
    }
}

// Morph's positions for one row: each picture moves by (p or p − 1) times an offset made of the two
// pictures' colours there. The pointers cannot overlap, so that the loop vectorises.
void morphPositions(const uint8_t* __restrict from, const uint8_t* __restrict to, Picture pictures, float p,
                    float y, int count, float* __restrict fromColumns, float* __restrict fromRows,
                    float* __restrict toColumns, float* __restrict toRows) {
    constexpr float kStrength = 0.1f;
    // Whole pixels as words, so that the channels come out of one load.
    auto channel = [](const uint8_t* pixels, int i, int shift) {
        uint32_t word;
        std::memcpy(&word, pixels + 4 * i, 4);
        return int(word >> shift & 0xFF);
    };
    const float invWidth = 1.f / float(count);
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) + 0.5f) * invWidth;
        const int blue = channel(from, i, 16) + channel(to, i, 16);
        const float ox =
            kStrength * (float(channel(from, i, 0) + channel(to, i, 0) + blue) * (1.f / 255) - 2) / 2;
        const float oy =
            kStrength * (float(channel(from, i, 8) + channel(to, i, 8) + blue) * (1.f / 255) - 2) / 2;
        fromColumns[i] = pictures.columnPosition(x + p * ox);
        fromRows[i] = pictures.rowPosition(y + p * oy);
        toColumns[i] = pictures.columnPosition(x - (1 - p) * ox);
        toRows[i] = pictures.rowPosition(y - (1 - p) * oy);
    }
}

} // namespace

void butterfly(const Frame& f) {
    constexpr float kAmplitude = 1, kWaves = 30;
    const auto factors = fringeFactors(f.p);
    // The shift (D, D) depends on the column only: columns and row shifts once per column.
    std::vector<float> columns[kFringeSamples], rowShifts[kFringeSamples];
    for (int k = 0; k < kFringeSamples; ++k) {
        columns[k].resize(std::size_t(f.width));
        rowShifts[k].resize(std::size_t(f.width));
    }
    for (int i = 0; i < f.width; ++i) {
        const float x = (float(i) + 0.5f) / float(f.width);
        const float theta = kWaves * std::acos(x * std::sin(kAmplitude * f.p) - 0.5f);
        const float s = std::sin((2 * theta - kPi) / 24);
        const float d = (std::exp(std::cos(theta)) - 2 * std::cos(4 * theta) + std::pow(s, 5.f)) / 10;
        for (std::size_t k = 0; k < kFringeSamples; ++k) {
            columns[k][std::size_t(i)] = float(i) + factors[k] * d * float(f.width);
            rowShifts[k][std::size_t(i)] = -factors[k] * d * float(f.height);
        }
    }
    std::vector<ShiftedRowSampler> samplers;
    for (int k = 0; k < kFringeSamples; ++k)
        samplers.emplace_back(k == 0 ? f.to : f.from, columns[k].data(), rowShifts[k].data(), f.width);
    const SimdPath path = simdPath();
    // Each run of rows carries its samplers' lower samples from one row to the next.
    parallelRows(f.height, [&](int begin, int end) {
        ShiftedRowSampler::Cursor cursors[kFringeSamples];
        for (int j = begin; j < end; ++j) {
            int16_t* samples[kFringeSamples];
            for (int k = 0; k < kFringeSamples; ++k) {
                samples[k] = scratchTexels(k, f.width);
                samplers[std::size_t(k)].sample(j, cursors[k], samples[k], path);
            }
            fringedCrossfade(f, samples, f.out.data + std::ptrdiff_t(j) * f.out.stride, path);
        }
    });
}

void flyeye(const Frame& f) {
    constexpr float kSize = 0.04f, kZoom = 50;
    const auto factors = fringeFactors(f.p);
    // Δ = size·(cos(zoom·x), sin(zoom·y)): horizontal shifts per column, vertical ones per row. Each
    // sample row is two picture rows mixed, then sampled across at the columns' fixed spans.
    std::vector<ColumnPairs> columns;
    std::vector<float> positions(std::size_t(f.width));
    for (std::size_t k = 0; k < kFringeSamples; ++k) {
        for (int i = 0; i < f.width; ++i) {
            const float shift = kSize * std::cos(kZoom * (float(i) + 0.5f) / float(f.width)) * float(f.width);
            positions[std::size_t(i)] = float(i) + factors[k] * shift;
        }
        columns.emplace_back(f.from, positions.data(), f.width);
    }
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int j, float, uint8_t* out) {
        const float shift =
            kSize * std::sin(kZoom * (1 - (float(j) + 0.5f) / float(f.height))) * float(f.height);
        int16_t* between = scratchTexels(kFringeSamples, f.width);
        int16_t* samples[kFringeSamples];
        for (std::size_t k = 0; k < kFringeSamples; ++k) {
            const Picture& picture = k == 0 ? f.to : f.from;
            sampleRowsBetween(picture, picture.rowSpan(float(j) - factors[k] * shift), between, path);
            samples[k] = scratchTexels(int(k), f.width);
            sampleTexelRow(between, columns[k], f.width, samples[k], path);
        }
        fringedCrossfade(f, samples, out, path);
    });
}

void parametric(const Frame& f) {
    constexpr float kAmplitude = 120, kSmoothness = 0.1f;
    const float p = f.p;
    // Curve point for this frame (a = 4, b = 1).
    const float cx = 3 * std::cos(p) + std::cos(3 * p), cy = 3 * std::sin(p) - std::sin(3 * p);
    const int32_t fadeIn = fixedWeight(smoothstep(0.2f, 1, p));
    const SimdPath path = simdPath();
    const float invWidth = 1.f / float(f.width);
    shadeRowBytes(f, [&](int j, float y, uint8_t* out) {
        float* columns = scratchRow(0, f.width);
        float* rows = scratchRow(1, f.width);
        const float dy = y - 0.5f;
        vectorised(path, [&, p, cx, cy, y, dy, invWidth, from = f.from, count = f.width] {
            for (int i = 0; i < count; ++i) {
                const float x = (float(i) + 0.5f) * invWidth, dx = x - 0.5f;
                const float phase = p * length(dx, dy) * kAmplitude;
                const float ox = dx * fastSin(phase * cx) / kSmoothness,
                            oy = dy * fastSin(phase * cy) / kSmoothness;
                columns[i] = from.columnPosition(x + ox);
                rows[i] = from.rowPosition(y + oy);
            }
        });
        int16_t* samples = scratchTexels(0, f.width);
        int16_t* target = scratchTexels(1, f.width);
        sampleRowFixed(f.from, columns, rows, f.width, samples, path);
        texelsOf(rowBytes(f.to, j), f.width, target, path);
        mixTexels(samples, target, fadeIn, f.width, samples, path);
        storeTexels(samples, f.width, out);
    });
}

void warpHorizontal(const Frame& f) {
    // The local progress and the columns depend on the column only: once per frame.
    const std::size_t width = std::size_t(f.width);
    std::vector<float> progress(width), fromColumns(width), toColumns(width);
    std::vector<int32_t> weights(width);
    for (std::size_t i = 0; i < width; ++i) {
        const float dx = (float(i) + 0.5f) / float(f.width) - 0.5f;
        const float w = smoothstep(0, 1, 2 * f.p + dx - 0.5f);
        progress[i] = w;
        weights[i] = fixedWeight(w);
        fromColumns[i] = (0.5f + dx * (1 - w)) * float(f.width) - 0.5f;
        toColumns[i] = (0.5f + dx * w) * float(f.width) - 0.5f;
    }
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int j, float y, uint8_t* out) {
        const auto [first, second] =
            copyPlainEnds(rowBytes(f.from, j), rowBytes(f.to, j), weights.data(), f.width, out);
        const int count = second - first;
        if (count == 0) return;
        float* fromRows = scratchRow(0, count);
        float* toRows = scratchRow(1, count);
        vectorised(path, [&, dy = y - 0.5f, height = float(f.height), w = progress.data() + first, count] {
            for (int i = 0; i < count; ++i) {
                fromRows[i] = (0.5f - dy * (1 - w[i])) * height - 0.5f;
                toRows[i] = (0.5f - dy * w[i]) * height - 0.5f;
            }
        });
        int16_t* from = scratchTexels(0, count);
        int16_t* to = scratchTexels(1, count);
        sampleRowFixed(f.from, fromColumns.data() + first, fromRows, count, from, path);
        sampleRowFixed(f.to, toColumns.data() + first, toRows, count, to, path);
        mixTexels(from, to, weights.data() + first, count, from, path);
        storeTexels(from, count, out + 4 * first);
    });
}

void warpDiagonal(const Frame& f) {
    const DirectionalRamp ramp(-1, 1);
    const float reach = f.p * (1 + kWarpSmoothness);
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int j, float y, uint8_t* out) {
        float* fromColumns = scratchRow(0, f.width);
        float* fromRows = scratchRow(1, f.width);
        float* toColumns = scratchRow(2, f.width);
        float* toRows = scratchRow(3, f.width);
        int32_t* weights = scratchWeights(f.width);
        vectorised(path, [&] {
            centreWarpPositions(ramp, reach, f.from, y, f.width, weights, fromColumns, fromRows, toColumns,
                                toRows);
        });
        const auto [first, second] =
            copyPlainEnds(rowBytes(f.from, j), rowBytes(f.to, j), weights, f.width, out);
        const int count = second - first;
        if (count == 0) return;
        int16_t* from = scratchTexels(0, count);
        int16_t* to = scratchTexels(1, count);
        sampleRowFixed(f.from, fromColumns + first, fromRows + first, count, from, path);
        sampleRowFixed(f.to, toColumns + first, toRows + first, count, to, path);
        mixTexels(from, to, weights + first, count, from, path);
        storeTexels(from, count, out + 4 * first);
    });
}

void displacement(const Frame& f) {
    constexpr float kStrength = 0.5f;
    const float p = f.p;
    const auto map = displacementMap(f.width, f.height);
    shade(f, [&](int i, int j, float x, float) {
        const float d = kStrength * (*map)[std::size_t(j) * std::size_t(f.width) + std::size_t(i)];
        return mix(f.from.alongRow(x + p * d, j), f.to.alongRow(x - (1 - p) * d, j), p);
    });
}

void dreamy(const Frame& f) {
    const float p = f.p;
    auto ripple = [](float q, float x) { return 0.03f * q * std::cos(10 * (q + x)); };
    // Both pictures ripple vertically, by a shift per column: row j samples rows j − ripple·height.
    std::vector<float> columns(std::size_t(f.width)), fromShifts(std::size_t(f.width)),
        toShifts(std::size_t(f.width));
    for (int i = 0; i < f.width; ++i) {
        const float x = (float(i) + 0.5f) / float(f.width);
        columns[std::size_t(i)] = float(i);
        fromShifts[std::size_t(i)] = -ripple(p, x) * float(f.height);
        toShifts[std::size_t(i)] = -ripple(1 - p, x) * float(f.height);
    }
    const ShiftedRowSampler fromSampler(f.from, columns.data(), fromShifts.data(), f.width),
        toSampler(f.to, columns.data(), toShifts.data(), f.width);
    const SimdPath path = simdPath();
    const int32_t progress = fixedWeight(p);
    // Each run of rows carries its samplers' lower samples from one row to the next.
    parallelRows(f.height, [&](int begin, int end) {
        ShiftedRowSampler::Cursor fromCursor, toCursor;
        for (int j = begin; j < end; ++j) {
            int16_t* from = scratchTexels(0, f.width);
            int16_t* to = scratchTexels(1, f.width);
            fromSampler.sample(j, fromCursor, from, path);
            toSampler.sample(j, toCursor, to, path);
            mixTexels(from, to, progress, f.width, from, path);
            storeTexels(from, f.width, f.out.data + std::ptrdiff_t(j) * f.out.stride);
        }
    });
}

void hexagonal(const Frame& f) {
    constexpr int kSteps = 50;
    constexpr float kAcross = 20;
    const float sqrt3 = std::sqrt(3.f);
    const float p = f.p, ratio = float(f.width) / float(f.height);
    // At least 1 / kSteps, since 0 < p < 1.
    const float size = std::ceil(kSteps * 2 * std::min(p, 1 - p)) / kSteps;
    const float radius = sqrt3 / 3 * size / kAcross;
    const float invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int, float y, uint8_t* out) {
        // The centre of every pixel's cell first, for the whole row.
        float* centresX = scratchRow(0, f.width);
        float* centresY = scratchRow(1, f.width);
        vectorised(path, [&, sqrt3, ratio, radius, invWidth, y, count = f.width] {
            for (int i = 0; i < count; ++i) {
                // Axial coordinates of the pointy-top hexagon containing the pixel, rounded with the
                // usual repair of the component that rounded worst.
                const float x = (float(i) + 0.5f) * invWidth;
                const float a = (x - 0.5f) / radius, b = (y / ratio - 0.5f) / radius;
                const float q = sqrt3 / 3 * a - b / 3, r = 2.f / 3 * b, t = -q - r;
                const float qr = floorFast(q + 0.5f), rr = floorFast(r + 0.5f), tr = floorFast(t + 0.5f);
                const float dq = std::abs(qr - q), dr = std::abs(rr - r), dt = std::abs(tr - t);
                const bool repairQ = (dq > dr) & (dq > dt), repairR = !repairQ & (dr > dt);
                const float cq = repairQ ? -rr - tr : qr, cr = repairR ? -qr - tr : rr;
                centresX[i] = (sqrt3 * cq + sqrt3 / 2 * cr) * radius + 0.5f;
                centresY[i] = (1.5f * cr * radius + 0.5f) * ratio;
            }
        });
        // Neighbouring pixels mostly share a cell: shade each cell centre once per run.
        float lastX = -1, lastY = -1;
        uint8_t pixel[4] = {};
        for (int i = 0; i < f.width; ++i) {
            const float px = centresX[i], py = centresY[i];
            if (px != lastX || py != lastY) {
                store(pixel, mix(f.from.at(px, py), f.to.at(px, py), p));
                lastX = px;
                lastY = py;
            }
            std::memcpy(out + 4 * i, pixel, 4);
        }
    });
}

void kaleido(const Frame& f) {
    constexpr int kFolds = 7;
    constexpr float kSpeed = 1, kAngle = 1, kPower = 1.5f;
    const float p = f.p;
    const float start = kSpeed * std::pow(p, kPower);
    // Each fold rotates and maps both coordinates by the triangle wave |mod(v, 2) - 1| = 2·|u - round(u)|
    // with u = v / 2 - 1 / 2. The factor 2 of one fold goes into the halved sines and cosines of the
    // next; the first fold halves them for itself.
    float sines[kFolds], cosines[kFolds];
    for (int k = 0; k < kFolds; ++k) {
        const float scale = k == 0 ? 0.5f : 1;
        sines[k] = scale * std::sin(start + float(k) * kAngle);
        cosines[k] = scale * std::cos(start + float(k) * kAngle);
    }
    const int32_t progress = fixedWeight(p), kaleidoWeight = fixedWeight(1 - 2 * std::abs(p - 0.5f));
    const float invWidth = 1.f / float(f.width);
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int j, float y, uint8_t* out) {
        float* columns = scratchRow(0, f.width);
        float* rows = scratchRow(1, f.width);
        // Rotate and fold the whole row first (a loop the compiler vectorises: its inputs are
        // copied so that the stores cannot alias them), then sample.
        vectorised(path, [&, sines, cosines, invWidth, y, pictures = f.from, count = f.width] {
            // Adding and taking away 1.5 · 2^23 rounds to the nearest integer for |u| < 2^22.
            constexpr float kRounder = 12582912.f;
            for (int i = 0; i < count; ++i) {
                float ax = (float(i) + 0.5f) * invWidth - 0.5f, ay = y - 0.5f;
                for (int k = 0; k < kFolds; ++k) {
                    const float u = ax * sines[k] + ay * cosines[k] - 0.5f,
                                v = ay * sines[k] - ax * cosines[k] - 0.5f;
                    ax = std::abs(u - ((u + kRounder) - kRounder));
                    ay = std::abs(v - ((v + kRounder) - kRounder));
                }
                columns[i] = pictures.columnPosition(2 * ax);
                rows[i] = pictures.rowPosition(2 * ay);
            }
        });
        int16_t* folded = scratchTexels(0, f.width);
        int16_t* foldedTo = scratchTexels(1, f.width);
        sampleRowFixed(f.from, columns, rows, f.width, folded, path);
        sampleRowFixed(f.to, columns, rows, f.width, foldedTo, path);
        mixTexels(folded, foldedTo, progress, f.width, folded, path);
        if (kaleidoWeight < kWeightOne) {
            // Faded towards the plain crossfade.
            int16_t* plain = scratchTexels(1, f.width);
            int16_t* plainTo = scratchTexels(2, f.width);
            texelsOf(rowBytes(f.from, j), f.width, plain, path);
            texelsOf(rowBytes(f.to, j), f.width, plainTo, path);
            mixTexels(plain, plainTo, progress, f.width, plain, path);
            mixTexels(plain, folded, kaleidoWeight, f.width, folded, path);
        }
        storeTexels(folded, f.width, out);
    });
}

void morph(const Frame& f) {
    const float p = f.p;
    const SimdPath path = simdPath();
    shadeRowBytes(f, [&](int j, float y, uint8_t* out) {
        // Positions first, then both pictures' samples a row at a time.
        float* fromColumns = scratchRow(0, f.width);
        float* fromRows = scratchRow(1, f.width);
        float* toColumns = scratchRow(2, f.width);
        float* toRows = scratchRow(3, f.width);
        vectorised(path, [&] {
            morphPositions(rowBytes(f.from, j), rowBytes(f.to, j), f.from, p, y, f.width, fromColumns,
                           fromRows, toColumns, toRows);
        });
        int16_t* from = scratchTexels(0, f.width);
        int16_t* to = scratchTexels(1, f.width);
        sampleRowFixed(f.from, fromColumns, fromRows, f.width, from, path);
        sampleRowFixed(f.to, toColumns, toRows, f.width, to, path);
        mixTexels(from, to, fixedWeight(p), f.width, from, path);
        storeTexels(from, f.width, out);
    });
}

} // namespace transitions::kernels
