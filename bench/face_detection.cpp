// Face detection per photo, as the photo loading path runs it: each test photo (faces near an
// edge, portrait and landscape) at the reduced decode's size (1080 pixels on the short side),
// FaceFinder::analyse timed several times on one thread. Prints the median and the worst median
// in milliseconds, and fails (exit 1) when a photo's median is above the target.
//
//   ./bench/face_detection [RUNS]
#include "FacePhotos.h"
#include "platform/faces/FaceFinder.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr double targetMs = 60;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    double worst = 0, worstCpu = 0;
    std::printf("%-40s %12s %12s %6s\n", "photo (reduced decode)", "wall ms", "cpu ms", "faces");
    for (const facephotos::Photo& photo : facephotos::table()) {
        const QImage drawn = facephotos::draw(photo);
        const QImage held = drawn.scaled(drawn.size().scaled(1080, 1080, Qt::KeepAspectRatioByExpanding),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::vector<double> wall, cpu;
        size_t found = 0;
        for (int i = 0; i < runs + 1; ++i) {
            Image image{held, QImageIOHandler::TransformationNone, held.size()};
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpuMs();
            FaceFinder::analyse(image, photo.name);
            const double cpuTime = cpuMs() - cpuStart;
            const double wallTime =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            found = image.faces ? image.faces->size() : 0;
            if (i == 0) continue; // the first run reads the detector
            wall.push_back(wallTime);
            cpu.push_back(cpuTime);
        }
        std::nth_element(wall.begin(), wall.begin() + long(wall.size() / 2), wall.end());
        std::nth_element(cpu.begin(), cpu.begin() + long(cpu.size() / 2), cpu.end());
        const double medianWall = wall[wall.size() / 2], medianCpu = cpu[cpu.size() / 2];
        worst = std::max(worst, medianWall);
        worstCpu = std::max(worstCpu, medianCpu);
        std::printf("%-40s %12.1f %12.1f %6zu\n", photo.name, medianWall, medianCpu, found);
    }
    std::printf("worst median: %.1f ms wall, %.1f ms CPU of the calling thread (target %.0f ms)\n", worst,
                worstCpu, targetMs);
    return worst <= targetMs ? 0 : 1;
}
