// Times one 1080 × 1080 frame of every transition effect at progress 0.5, rows shared by the
// render pool (one thread per core).
#include "platform/media/transitions/Transitions.h"

#include "SamplePictures.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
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
    transitions::render(code, from, to, 0.5, out); // builds cached textures outside the timing
    for (auto _ : state) {
        transitions::render(code, from, to, 0.5, out);
        benchmark::DoNotOptimize(pictures.out.constBits());
    }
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
