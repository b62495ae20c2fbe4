// One 1080 × 1080 frame through a colour look, its rows shared by the calling
// thread and the row pool (one thread per core); and the making of a look.
#include "platform/media/LookupFilter.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// A lookup image that moves every colour (a warm grade), so no level maps to itself.
QImage warmLookupImage() {
    QImage image(LookupFilter::imageSide, LookupFilter::imageSide, QImage::Format_RGB32);
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r)
                image.setPixelColor((b % 8) * 64 + r, (b / 8) * 64 + g,
                                    QColor(std::min(255, r * 4 + 20), g * 4, b * 3));
    return image;
}

// A picture with every kind of colour: smooth gradients and noise.
QImage samplePicture() {
    QImage image(1080, 1080, QImage::Format_RGBA8888);
    uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x * 4] = uint8_t(x * 255 / 1079);
            row[x * 4 + 1] = uint8_t(y * 255 / 1079);
            row[x * 4 + 2] = uint8_t(seed >> 24);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

void filterFrame(benchmark::State& state) {
    const LookupFilter look = LookupFilter::fromImage(warmLookupImage()).value();
    const QImage source = samplePicture();
    QImage frame = source;
    for (auto _ : state) {
        state.PauseTiming();
        frame = source.copy();
        state.ResumeTiming();
        look.filterPicture(frame.bits(), int(frame.bytesPerLine()), frame.width(), frame.height());
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(filterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a look: the tables made from a lookup image, once per look.
void makeLook(benchmark::State& state) {
    const QImage lookup = warmLookupImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupFilter::fromImage(lookup));
}
BENCHMARK(makeLook)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
