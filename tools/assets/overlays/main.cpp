// Writes the overlay part of the resource bundle: frames, theme animations,
// lookup images, glitter and transition thumbnails, and the "None" card.
// Usage: wishreel_overlays_generator OUTPUT_DIR
#include "Backdrops.h"
#include "Jobs.h"

#include <QDir>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<Job> jobs{
        {"None", [outputDir] { return savePng(backdrops::noneCard(thumbnailSize), outputDir, "None"); }}};
    for (auto make : {themeJobs, frameJobs, glitterJobs, lookupJobs, transitionThumbnailJobs})
        for (Job& job : make(outputDir))
            jobs.push_back(std::move(job));

    std::atomic<int> failures = 0;
    QtConcurrent::blockingMap(jobs, [&failures](const Job& job) {
        if (!job.run()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(job.name));
            ++failures;
        }
    });
    return failures == 0 ? 0 : 1;
}
