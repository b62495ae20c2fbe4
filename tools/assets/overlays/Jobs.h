#pragma once
// The generator's work, split into independent jobs that run in parallel.
// Each job writes one or a few resource files into the output folder and
// returns false when a file could not be written.
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

struct Job {
    QString name;
    std::function<bool()> run;
};

std::vector<Job> frameJobs(const QString& outputDir);
std::vector<Job> themeJobs(const QString& outputDir);
std::vector<Job> lookupJobs(const QString& outputDir);
std::vector<Job> glitterJobs(const QString& outputDir);
std::vector<Job> transitionThumbnailJobs(const QString& outputDir);

// Writes `name`.png atomically.
bool savePng(const QImage& image, const QString& outputDir, const QString& name);
// Writes an overlay picture and its thumbnail: the overlay over `card`, scaled down.
bool saveOverlayAndThumbnail(const QImage& overlay, QImage card, const QString& outputDir,
                             const QString& name, const QString& thumbnailName);
// Scales a square picture down to a thumbnail of `size` pixels.
QImage thumbnail(const QImage& image, int size);
constexpr int thumbnailSize = 196;
