// Transition thumbnails "trans1"..."trans40": a frame from the middle of each
// effect between two sample scenes, rendered by the movie maker's own kernels.
#include "Backdrops.h"
#include "Jobs.h"

#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/media/transitions/Transitions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int sceneSize = 300;

// Mean and spread of the luminance: a frame that passes through black or a
// flat colour has little of either.
std::pair<double, double> lumaStatistics(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0, squares = 0;
    const double count = double(rgb.width()) * rgb.height();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            double luma = qGray(line[x]);
            sum += luma, squares += luma * luma;
        }
    }
    double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

// The middle frame, or the frame nearest to the middle that still shows a
// picture; failing that, the candidate that shows the most of one.
QImage middleFrame(int code, const QImage& from, const QImage& to) {
    const auto [fromMean, fromSpread] = lumaStatistics(from);
    QImage best;
    double bestScore = -1;
    for (double progress : {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74, 0.18, 0.82, 0.12, 0.88}) {
        QImage frame = transitions::renderImage(code, from, to, progress);
        auto [mean, spread] = lumaStatistics(frame);
        double score = std::min(mean / fromMean, spread / fromSpread);
        if (score > 0.6) return frame;
        if (score > bestScore) bestScore = score, best = frame;
    }
    return best;
}

} // namespace

std::vector<Job> transitionThumbnailJobs(const QString& outputDir) {
    std::vector<Job> jobs;
    for (const transitions::CatalogueEntry& entry : transitions::catalogue()) {
        if (entry.code == 0) continue; // "None" has its own card
        jobs.push_back({entry.thumbnail, [outputDir, code = entry.code, name = entry.thumbnail] {
                            static const QImage from = backdrops::sunsetBeach(sceneSize);
                            static const QImage to = backdrops::birthdayCake(sceneSize);
                            return savePng(thumbnail(middleFrame(code, from, to), thumbnailSize), outputDir,
                                           name);
                        }});
    }
    return jobs;
}
