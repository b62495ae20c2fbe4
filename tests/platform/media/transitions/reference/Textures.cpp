/*
 * Computes two per-pixel float maps, a five-octave noise and a spiral, and keeps one copy per size
 * until the process ends. Both public functions go through cached(), which runs the builder on the
 * first request and hands out the same shared pointer afterwards. The builders measure y upwards
 * but store rows top first, so row 0 has the largest y.
 */
#include "reference/Textures.h"

#include "reference/Hash.h"
#include "reference/Shading.h"

#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace reference_transitions {

namespace {

constexpr uint32_t kNoiseSalt = 0x6e6f6973;

// Gradient noise on a unit lattice with pseudo-random unit gradients, in about [-1, 1].
float gradientNoise(float x, float y) {
    const float xFloor = std::floor(x), yFloor = std::floor(y);
    const int cx = int(xFloor), cy = int(yFloor);
    const float fx = x - xFloor, fy = y - yFloor;
    auto corner = [&](int dx, int dy) {
        const float angle = 2 * kPi * hash01(kNoiseSalt, uint32_t(cx + dx), uint32_t(cy + dy));
        return std::cos(angle) * (fx - float(dx)) + std::sin(angle) * (fy - float(dy));
    };
    // The slope of this curve is 0 at both ends, so neighbouring cells join without creases.
    auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const float sx = fade(fx), sy = fade(fy);
    const float bottom = mix(corner(0, 0), corner(1, 0), sx);
    const float top = mix(corner(0, 1), corner(1, 1), sx);
    // At a cell's centre each corner can give at most about 0.707, so the factor brings the peak
    // to 1.
    return std::sqrt(2.f) * mix(bottom, top, sy);
}

Texture buildDisplacementMap(int width, int height) {
    constexpr int kOctaves = 5;
    // Octaves share one salt and the noise is 0 at lattice points; the offsets keep those zeros
    // from lining up.
    constexpr float kOffsets[kOctaves][2] = {
        {0.31f, 0.77f}, {5.17f, 2.93f}, {11.41f, 7.03f}, {3.59f, 13.27f}, {17.83f, 19.61f}};
    // Comes to 1 + 1/2 + 1/4 + 1/8 + 1/16 = 1.9375, which scales the sum back to about [-1, 1].
    float totalAmplitude = 0;
    for (int k = 0; k < kOctaves; ++k)
        totalAmplitude += std::ldexp(1.f, -k);
    Texture map(std::size_t(width) * std::size_t(height));
    for (int j = 0; j < height; ++j) {
        const float y = 1 - (float(j) + 0.5f) / float(height);
        for (int i = 0; i < width; ++i) {
            const float x = (float(i) + 0.5f) / float(width);
            float sum = 0;
            for (int k = 0; k < kOctaves; ++k) {
                const float frequency = 4 * std::ldexp(1.f, k);
                sum += std::ldexp(1.f, -k) *
                       gradientNoise(frequency * x + kOffsets[k][0], frequency * y + kOffsets[k][1]);
            }
            map[std::size_t(j) * std::size_t(width) + std::size_t(i)] =
                clamp01(0.5f + 0.5f * sum / totalAmplitude);
        }
    }
    return map;
}

Texture buildSpiralLumaMap(int width, int height) {
    Texture map(std::size_t(width) * std::size_t(height));
    for (int j = 0; j < height; ++j) {
        const float y = 1 - (float(j) + 0.5f) / float(height);
        for (int i = 0; i < width; ++i) {
            const float x = (float(i) + 0.5f) / float(width);
            // Scaled so that a corner of the picture has radius 1, which adds two turns to the
            // angle there.
            const float radius = length(x - 0.5f, y - 0.5f) / (std::sqrt(2.f) / 2);
            const float turn = (std::atan2(y - 0.5f, x - 0.5f) + kPi) / (2 * kPi);
            // fract can round up to 1.0 in float; the map must stay below 1.
            map[std::size_t(j) * std::size_t(width) + std::size_t(i)] =
                std::min(fract(turn + 2 * radius), 0.99999994f);
        }
    }
    return map;
}

// Builds each (map, size) once; later callers share the same texture.
std::shared_ptr<const Texture> cached(int mapId, int width, int height,
                                      const std::function<Texture(int, int)>& build) {
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int>, std::shared_ptr<const Texture>> textures;
    // Held during the build as well, so two threads asking for the same size cannot both build it.
    std::lock_guard lock(mutex);
    auto& slot = textures[{mapId, width, height}];
    if (!slot) slot = std::make_shared<const Texture>(build(width, height));
    return slot;
}

} // namespace

std::shared_ptr<const Texture> displacementMap(int width, int height) {
    return cached(0, width, height, buildDisplacementMap);
}

std::shared_ptr<const Texture> spiralLumaMap(int width, int height) {
    return cached(1, width, height, buildSpiralLumaMap);
}

} // namespace reference_transitions
