// Runs one decoration job of the engine on a movie, for bench/decorations.sh:
//   decorations theme MOVIE GIF     bakes the GIF over the whole picture
//   decorations compose MOVIE       lays frame3 and five stickers over it in one composition
// Resources come from the bundle (WISHREEL_RESOURCES). The result is removed; the
// exit code tells whether the job completed.
#include "platform/foundation/Bundle.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/ThemeExport.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

int finish(const MediaJob& job, const Url& made) {
    QFile::remove(made.path());
    if (job.status() == MediaJob::Status::Completed) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(job.error()));
    return 1;
}

int theme(const Url& movie, const Url& gif) {
    Url made;
    const auto session =
        startThemeExport(movie, gif, [&](const Url& exported, const MediaJob&) { made = exported; });
    if (!session) return 1;
    session->job()->waitForFinished();
    return finish(*session->job(), made);
}

int compose(const Url& movie) {
    const auto item = OverlayMediaItem::fromUrl(movie);
    if (!item) return 1;
    const QSizeF size = item->naturalSize();
    const double side = 100 * size.width() / 390; // a sticker as the editor sizes it
    std::vector<OverlayImageElement> elements{{Bundle::imageNamed("frame3"), QRectF(QPointF(0, 0), size)}};
    const char* stickers[] = {"Bday1", "Bday2", "Love2", "Cards1", "summer1"};
    for (int i = 0; i < 5; ++i)
        elements.push_back(
            {Bundle::imageNamed(stickers[i]), QRectF(100 + i * 160, 200 + i * 120, side, side)});
    for (const auto& element : elements)
        if (element.image.isNull()) {
            std::fputs("a resource is missing\n", stderr);
            return 1;
        }
    item->addElements(std::move(elements));
    OverlayProcessor processor;
    Url made;
    if (!processor.process(item, [&](const Url& processed, const MediaJob&) { made = processed; })) return 1;
    processor.job()->waitForFinished();
    return finish(*processor.job(), made);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == "theme")
        return theme(Url::fileURLWithPath(arguments[2]), Url::fileURLWithPath(arguments[3]));
    if (arguments.size() == 3 && arguments[1] == "compose")
        return compose(Url::fileURLWithPath(arguments[2]));
    std::fputs("usage: decorations theme MOVIE GIF | decorations compose MOVIE\n", stderr);
    return 2;
}
