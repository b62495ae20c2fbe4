// Theme animations as looping GIFs with transparent backgrounds, and their
// animated thumbnails over a dark card.
#include "Backdrops.h"
#include "GifWriter.h"
#include "ImageEffects.h"
#include "Jobs.h"
#include "ThemeAnimations.h"

#include <QPainter>
#include <algorithm>

namespace {

QImage renderThemeFrame(const ThemeAnimation& theme, int index) {
    QImage frame = effects::transparentCanvas(themeCanvasSize, themeCanvasSize);
    QPainter p(&frame);
    p.scale(double(themeCanvasSize) / themeDesignSize, double(themeCanvasSize) / themeDesignSize);
    theme.draw(p, double(index) / theme.frameCount);
    return frame;
}

// The art over a soft dark halo of its solid parts (not of glows and washes): where GIF's one-bit
// transparency cuts the edge, it cuts through the halo, so that the edge reads
// as a clean dark rim over any photo instead of a jagged fringe.
QImage withHalo(const QImage& art) {
    QImage halo = effects::transparentCanvas(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(halo.scanLine(y));
        for (int x = 0; x < art.width(); ++x)
            out[x] = qPremultiply(qRgba(24, 16, 40, std::clamp((qAlpha(in[x]) - 110) * 2, 0, 200)));
    }
    halo = effects::blurred(halo, 3);
    QPainter p(&halo);
    p.drawImage(0, 0, art);
    return halo;
}

bool writeTheme(const ThemeAnimation& theme, const QString& outputDir) {
    GifAnimation animation{{}, theme.delayCentiseconds, false, true};
    GifAnimation preview{{}, theme.delayCentiseconds * 2, true};
    const QImage card = backdrops::darkCard(themeCanvasSize);
    for (int i = 0; i < theme.frameCount; ++i) {
        QImage frame = renderThemeFrame(theme, i);
        animation.frames.push_back(withHalo(frame));
        // The thumbnail runs at half the frame rate to stay small.
        if (i % 2) continue;
        QImage composed = card;
        QPainter(&composed).drawImage(0, 0, frame);
        preview.frames.push_back(thumbnail(composed, thumbnailSize));
    }
    return writeGif(animation, outputDir + '/' + theme.resourceName + ".gif") &&
           writeGif(preview, outputDir + '/' + theme.thumbnailName + ".gif");
}

} // namespace

std::vector<Job> themeJobs(const QString& outputDir) {
    std::vector<Job> jobs;
    for (const ThemeAnimation& theme : themeAnimations())
        jobs.push_back({theme.resourceName, [outputDir, &theme] { return writeTheme(theme, outputDir); }});
    return jobs;
}
