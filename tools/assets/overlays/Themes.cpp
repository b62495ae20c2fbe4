// Theme animations as looping GIFs with transparent backgrounds, and their
// animated thumbnails over a dark card.
#include "Backdrops.h"
#include "GifWriter.h"
#include "ImageEffects.h"
#include "Jobs.h"
#include "ThemeAnimations.h"

#include <QPainter>

namespace {

QImage renderThemeFrame(const ThemeAnimation& theme, int index) {
    QImage frame = effects::transparentCanvas(themeCanvasSize, themeCanvasSize);
    QPainter p(&frame);
    theme.draw(p, double(index) / theme.frameCount);
    return frame;
}

bool writeTheme(const ThemeAnimation& theme, const QString& outputDir) {
    GifAnimation animation{{}, theme.delayCentiseconds, false};
    GifAnimation preview{{}, theme.delayCentiseconds * 2, true};
    const QImage card = backdrops::darkCard(themeCanvasSize);
    for (int i = 0; i < theme.frameCount; ++i) {
        QImage frame = renderThemeFrame(theme, i);
        animation.frames.push_back(frame);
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
