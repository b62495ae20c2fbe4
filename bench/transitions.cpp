// Times one 1080 × 1080 frame of every transition effect at progress 0.5, rows shared by the
// render pool (one thread per core). Each frame is followed by a hard cut (effect 0, a plain copy of
// a picture), timed alike; the counter x_cut is the effect's cost as a multiple of the cut's: the
// least process CPU time of any of its frames over the least of the cuts, which holds far steadier
// than wall times on a shared machine. WISHREEL_SIMD=scalar|sse2|avx2 times a lower vector path.
#include "platform/media/transitions/Transitions.h"

#include "SamplePictures.h"

#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <limits>
#include <string>

namespace {

constexpr int kSize = 1080;

struct Pictures {
    QImage from = transitions::samples::seaside(kSize);
    QImage to = transitions::samples::birthdayTable(kSize);
    QImage out = QImage(kSize, kSize, QImage::Format_RGBA8888);
};

void renderFrame(benchmark::State& state, int code, Pictures& pictures) {
    const transitions::ImageView from{pictures.from.constBits(), kSize, kSize,
                                      int(pictures.from.bytesPerLine())};
    const transitions::ImageView to{pictures.to.constBits(), kSize, kSize, int(pictures.to.bytesPerLine())};
    const transitions::MutableImageView out{pictures.out.bits(), kSize, kSize,
                                            int(pictures.out.bytesPerLine())};
    auto cpuSeconds = [] {
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
    };
    auto timed = [&](int effect) {
        const double start = cpuSeconds();
        transitions::render(effect, from, to, 0.5, out);
        benchmark::DoNotOptimize(pictures.out.constBits());
        return cpuSeconds() - start;
    };
    timed(code); // builds cached textures outside the timing
    double effectSeconds = std::numeric_limits<double>::max(), cutSeconds = effectSeconds;
    for (auto _ : state) {
        effectSeconds = std::min(effectSeconds, timed(code));
        state.PauseTiming();
        cutSeconds = std::min(cutSeconds, timed(0));
        state.ResumeTiming();
    }
    state.counters["x_cut"] = effectSeconds / cutSeconds;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Pictures pictures;
    for (int code : transitions::allEffectCodes()) {
        std::string name = std::to_string(code) + " " + std::string(transitions::effectName(code));
        benchmark::RegisterBenchmark(name.c_str(), renderFrame, code, std::ref(pictures))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
