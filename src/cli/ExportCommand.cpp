// export IN -o OUT: runs an export session on a file, as the screens do.
#include "Commands.h"
#include "ProgressBar.h"
#include "platform/media/AssetExportSession.h"

#include <QFileInfo>
#include <optional>
#include <variant>

namespace {

struct ExportRequest {
    QString input;
    QString output;
    std::optional<double> from;
    std::optional<double> to;
    ExportPreset preset = ExportPreset::HighestQuality;
    bool network = false;
    bool upright = false;
};

// The request, or the reason it cannot be read.
std::variant<ExportRequest, QString> parse(const QStringList& arguments) {
    ExportRequest request;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            return i + 1 < arguments.size() ? std::optional(arguments[++i]) : std::nullopt;
        };
        auto seconds = [&](std::optional<double>& into) -> bool {
            const auto text = value();
            bool ok = false;
            const double s = text ? text->toDouble(&ok) : 0;
            into = s;
            return ok && s >= 0;
        };
        if (a == "-o") {
            const auto text = value();
            if (!text) return QString("-o needs a file");
            request.output = *text;
        } else if (a == "--from" || a == "--to") {
            if (!seconds(a == "--from" ? request.from : request.to)) return a + " needs a time in seconds";
        } else if (a == "--preset") {
            const auto text = value();
            if (text == "highest")
                request.preset = ExportPreset::HighestQuality;
            else if (text == "m4a")
                request.preset = ExportPreset::AppleM4A;
            else
                return QString("--preset is highest or m4a");
        } else if (a == "--network") {
            request.network = true;
        } else if (a == "--upright") {
            request.upright = true;
        } else if (request.input.isEmpty() && !a.startsWith("-")) {
            request.input = a;
        } else {
            return "unknown argument " + a;
        }
    }
    if (request.input.isEmpty() || request.output.isEmpty()) return QString("export needs IN and -o OUT");
    return request;
}

} // namespace

int cli::exportMovie(const QStringList& arguments) {
    const auto parsed = parse(arguments);
    if (const QString* reason = std::get_if<QString>(&parsed)) return fail(*reason);
    const ExportRequest& request = std::get<ExportRequest>(parsed);

    const auto asset = UrlAsset::assetWithURL(Url::fileURLWithPath(request.input));
    if (asset->tracks().empty()) return fail(asset->error());
    const auto session = AssetExportSession::exportSessionWithAsset(asset, request.preset);
    if (!session) return fail("this preset cannot export " + request.input);
    const Url output = Url::fileURLWithPath(QFileInfo(request.output).absoluteFilePath());
    if (output.fileExists()) return fail(request.output + " already exists");
    session->setOutputURL(output);
    session->setShouldOptimizeForNetworkUse(request.network);
    if (request.from || request.to) {
        const MediaTime start = MediaTime::fromSeconds(request.from.value_or(0), 1000);
        const MediaTime end = request.to ? MediaTime::fromSeconds(*request.to, 1000) : asset->duration();
        if (!(end > start)) return fail("--to must come after --from");
        session->setTimeRange({start, end - start});
    }
    if (request.upright)
        session->setVideoComposition(VideoComposition::videoCompositionWithPropertiesOfAsset(*asset));

    session->exportAsynchronously({});
    session->job()->onProgress = [](double fraction) { showProgress(fraction); };
    session->job()->waitForFinished();
    endProgress();
    if (session->status() != AssetExportSessionStatus::Completed) return fail(session->error(), kExitFailed);
    return kExitOk;
}
