// render PHOTO… -o OUT.mp4: makes a slideshow movie from photos, as the editor does.
#include "Commands.h"
#include "ProgressBar.h"
#include "editor/EditorCatalogues.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/ui/PhotoLoader.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>
#include <numeric>
#include <optional>
#include <variant>

namespace {

struct RenderRequest {
    QStringList photos;
    QString transition = "Circle";
    QString song = "Ravello Happy Birthday";
    QString output;
    bool json = false;
};

std::variant<RenderRequest, QString> parse(const QStringList& arguments) {
    RenderRequest request;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            return i + 1 < arguments.size() ? std::optional(arguments[++i]) : std::nullopt;
        };
        if (a == "-o" || a == "--transition" || a == "--song") {
            const auto text = value();
            if (!text) return a + " needs a value";
            (a == "-o" ? request.output : a == "--song" ? request.song : request.transition) = *text;
        } else if (a == "--json") {
            request.json = true;
        } else if (!a.startsWith("-")) {
            request.photos << a;
        } else {
            return "unknown argument " + a;
        }
    }
    if (request.photos.isEmpty()) return QString("no photos given");
    if (request.photos.size() > 15) return QString("at most 15 photos make a slideshow");
    if (request.output.isEmpty()) return QString("-o needs the movie file to write");
    return request;
}

// A transition by catalogue index (0–40) or display name; its effect code.
std::optional<int> effectCode(const QString& transition) {
    const EditorCatalogues catalogues = EditorCatalogues::make();
    bool isNumber = false;
    const int index = transition.toInt(&isNumber);
    if (isNumber) {
        if (index < 0 || index >= int(catalogues.effectss.size())) return std::nullopt;
        return catalogues.effectss[size_t(index)];
    }
    for (int i = 0; i < catalogues.transitions.size(); ++i)
        if (catalogues.transitions[i].compare(transition, Qt::CaseInsensitive) == 0)
            return catalogues.effectss[size_t(i)];
    return std::nullopt;
}

// "none", a catalogue song name or a sound file.
std::variant<Url, QString> songUrl(const QString& song) {
    if (song.compare("none", Qt::CaseInsensitive) == 0) return Url();
    if (QFileInfo(song).isFile()) return Url::fileURLWithPath(QFileInfo(song).absoluteFilePath());
    Url resource = Bundle::urlForResource(song, "mp3");
    if (resource.isEmpty()) return "no song named \"" + song + "\" and no such file";
    return resource;
}

} // namespace

int cli::render(const QStringList& arguments) {
    const auto parsed = parse(arguments);
    if (const QString* reason = std::get_if<QString>(&parsed)) return fail(*reason);
    const RenderRequest& request = std::get<RenderRequest>(parsed);

    const std::optional<int> code = effectCode(request.transition);
    if (!code) return fail("unknown transition \"" + request.transition + "\" (a name or an index 0-40)");
    const auto song = songUrl(request.song);
    if (const QString* reason = std::get_if<QString>(&song)) return fail(*reason);

    // Photos are decoded on all cores at once.
    std::vector<int> indices(size_t(request.photos.size()));
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<Result<Image>> loaded(indices.size(), failure({}));
    QtConcurrent::blockingMap(indices, [&](int i) {
        Result<Image> photo = PhotoLoader::load(request.photos[i]);
        loaded[size_t(i)] = photo ? Result<Image>(centredSquare(*photo)) : photo;
    });
    QList<Image> pictures;
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) return fail(request.photos[int(i)] + ": " + loaded[i].error());
        pictures << *loaded[i];
    }

    const QString output = QFileInfo(request.output).absoluteFilePath();
    MovieMaker maker(Url::fileURLWithPath(output));
    const Done started = maker.createVideo(pictures, std::vector<int>(size_t(pictures.size() - 1), *code),
                                           std::get<Url>(song), 2.0, 1.0, {});
    if (!started) return fail(started.error());
    maker.job()->onProgress = [](double fraction) { showProgress(fraction); };
    const MediaJob::Status status = maker.job()->waitForFinished();
    endProgress();
    if (status != MediaJob::Status::Completed)
        return fail("render failed: " + maker.job()->error(), kExitFailed);
    if (request.json)
        std::printf("{\"output\": \"%s\", \"photos\": %lld, \"seconds\": %.3f}\n",
                    QString(output).replace('\\', "\\\\").replace('"', "\\\"").toUtf8().constData(),
                    static_cast<long long>(pictures.size()), 3.0 * pictures.size() - 1.0);
    else
        std::printf("%s\n", output.toUtf8().constData());
    return kExitOk;
}
