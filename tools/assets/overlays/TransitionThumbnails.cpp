// Transition thumbnails "trans1"..."trans40": each effect's most telling frame
// between two sample scenes, rendered by the movie maker's own kernels.
#include "Backdrops.h"
#include "Jobs.h"

#include "platform/media/transitions/TransitionCatalogue.h"
#include "platform/media/transitions/Transitions.h"

#include <QPainter>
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

// The frame as the thumbnail shows it.
QImage small(const QImage& image) {
    return image.scaled(thumbnailSize, thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Mean channel difference, 0...255, of two pictures of the same size.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                   std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// How far a frame is from every moment of a plain cross-fade of the two pictures.
double distanceFromCrossFade(const QImage& frame, const std::vector<QImage>& crossFade) {
    double nearest = 255;
    for (const QImage& fade : crossFade)
        nearest = std::min(nearest, difference(frame, fade));
    return nearest;
}

// The effect's most telling moment: of the moments that still show a picture
// (not a pass through black or a flat colour), the one least like a plain
// cross-fade of the same pictures.
QImage tellingFrame(int code, const QImage& from, const QImage& to) {
    const auto [fromMean, fromSpread] = lumaStatistics(from);
    std::vector<QImage> crossFade;
    for (int step = 0; step <= 20; ++step) {
        QImage blend = from.convertToFormat(QImage::Format_RGB32);
        QPainter p(&blend);
        p.setOpacity(step / 20.0);
        p.drawImage(0, 0, to);
        p.end();
        crossFade.push_back(small(blend));
    }
    QImage best;
    double bestScore = -1;
    for (int step = 2; step <= 18; ++step) {
        QImage frame = transitions::renderImage(code, from, to, step / 20.0);
        auto [mean, spread] = lumaStatistics(frame);
        const bool showsAPicture = std::min(mean / fromMean, spread / fromSpread) > 0.6;
        const double score = distanceFromCrossFade(small(frame), crossFade) + (showsAPicture ? 1000 : 0);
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
                            return savePng(thumbnail(tellingFrame(code, from, to), thumbnailSize), outputDir,
                                           name);
                        }});
    }
    return jobs;
}
