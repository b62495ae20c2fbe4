#include "Decorations.h"

#include "Commands.h"
#include "RunJob.h"
#include "editor/EditorCatalogues.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/ThemeExport.h"
#include "platform/ui/Screen.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace cli {
namespace {

// The side of a sticker's content view in the editor, in points; the editor's movie area
// is a square as wide as the screen.
constexpr double kStickerPoints = 100;

const EditorCatalogues& catalogues() {
    static const EditorCatalogues made = EditorCatalogues::make();
    return made;
}

Result<QImage> frameNumbered(const QString& number) {
    const QStringList& frames = catalogues().frameArray;
    bool isNumber = false;
    const int n = number.toInt(&isNumber);
    if (!isNumber || n < 1 || n > frames.size())
        return failure(QString("unknown frame \"%1\" (a number 1-%2)").arg(number).arg(frames.size()));
    const QImage picture = Bundle::imageNamed(frames[n - 1]);
    if (picture.isNull()) return failure("the picture of frame " + number + " is missing");
    return picture;
}

// A theme by its label or its animation's name; "None" is no theme.
Result<Url> themeNamed(const QString& name) {
    const EditorCatalogues& c = catalogues();
    for (qsizetype i = 0; i < c.themeArray.size(); ++i) {
        if (name.compare(c.themeArray[i], Qt::CaseInsensitive) != 0 &&
            name.compare(c.themeText[i], Qt::CaseInsensitive) != 0)
            continue;
        if (i == 0) return Url();
        const Url gif = Bundle::urlForResource(c.themeArray[i], "gif");
        if (gif.isEmpty()) return failure("the animation of theme \"" + name + "\" is missing");
        return gif;
    }
    return failure("unknown theme \"" + name + "\" (one of " + c.themeText.join(", ") + ")");
}

// The sticker names by category, first to last: "Bday1-Bday26, Cards1-Cards13, …".
QString stickerNameRanges() {
    QStringList ranges;
    for (const QStringList& category : catalogues().sticker2DArray)
        if (!category.isEmpty()) ranges << category.front() + "-" + category.back();
    return ranges.join(", ");
}

// NAME@X,Y[,ANGLE]
Result<StickerPlacement> stickerAt(const QString& value) {
    const qsizetype at = value.lastIndexOf('@');
    const QString name = value.left(at);
    const QStringList numbers = at > 0 ? value.mid(at + 1).split(',') : QStringList();
    std::vector<double> parsed;
    for (const QString& number : numbers) {
        bool ok = false;
        parsed.push_back(number.toDouble(&ok));
        if (!ok || !std::isfinite(parsed.back())) parsed.clear();
        if (parsed.empty()) break;
    }
    if (parsed.size() < 2 || parsed.size() > 3 || parsed.size() != size_t(numbers.size()))
        return failure("--sticker \"" + value + "\" is not NAME@X,Y or NAME@X,Y,ANGLE");
    bool known = false;
    for (const QStringList& category : catalogues().sticker2DArray)
        known = known || category.contains(name);
    if (!known) return failure("unknown sticker \"" + name + "\" (one of " + stickerNameRanges() + ")");
    const QImage image = Bundle::imageNamed(name);
    if (image.isNull()) return failure("the picture of sticker \"" + name + "\" is missing");
    return StickerPlacement{image, {parsed[0], parsed[1]}, parsed.size() == 3 ? parsed[2] : 0.0};
}

// A sticker as the editor shows it: its picture fitted into the content view, turned
// about its centre, the view's points stretched onto the movie's pixels.
OverlayImageElement stickerElement(const StickerPlacement& sticker, QSize movie) {
    const double containerPoints = Screen::bounds().width();
    const QSizeF box(kStickerPoints * movie.width() / containerPoints,
                     kStickerPoints * movie.height() / containerPoints);
    const QSizeF fitted = QSizeF(sticker.image.size()).scaled(box, Qt::KeepAspectRatio);
    QTransform turn;
    turn.rotate(sticker.degrees);
    const QRectF content(-fitted.width() / 2, -fitted.height() / 2, fitted.width(), fitted.height());
    const QSize size = turn.mapRect(content).size().toSize() + QSize(2, 2);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(sticker.degrees);
    painter.drawImage(content, sticker.image);
    painter.end();
    const QRectF frame(sticker.centre.x() - size.width() / 2.0, sticker.centre.y() - size.height() / 2.0,
                       size.width(), size.height());
    return {picture, frame};
}

// Moves a finished movie to `output` in one step: renamed, or, on another file
// system, copied beside it under a temporary name and renamed there.
Done moveIntoPlace(const Url& movie, const QString& output) {
    const QByteArray from = movie.path().toUtf8(), to = output.toUtf8();
    if (std::rename(from.constData(), to.constData()) == 0) return {};
    if (errno != EXDEV) return failure("cannot write " + output);
    const QFileInfo destination(output);
    const QString part =
        destination.absolutePath() + "/." + destination.fileName() + "." + Uuid::string() + ".part";
    if (!QFile::copy(movie.path(), part)) {
        QFile::remove(part);
        return failure("cannot write " + output);
    }
    QFile::remove(movie.path());
    if (std::rename(part.toUtf8().constData(), to.constData()) != 0) {
        QFile::remove(part);
        return failure("cannot write " + output);
    }
    return {};
}

} // namespace

DecorationOptions::DecorationOptions(QCommandLineParser& parser)
    : frame_("frame",
             QString("A frame over the whole picture: its number in the frame strip, 1-%1.")
                 .arg(catalogues().frameArray.size()),
             "N"),
      theme_("theme",
             "An animated theme over the whole picture, by its label or animation name (" +
                 catalogues().themeText.join(", ") + ").",
             "NAME"),
      sticker_("sticker",
               "A sticker at the size the editor gives it, centred at X,Y (movie pixels), turned ANGLE "
               "degrees clockwise; may be repeated. Names: " +
                   stickerNameRanges() + ".",
               "NAME@X,Y[,ANGLE]") {
    parser.addOptions({frame_, theme_, sticker_});
}

Result<Decorations> DecorationOptions::read(const QCommandLineParser& parser) const {
    Decorations decorations;
    if (parser.isSet(frame_)) {
        Result<QImage> frame = frameNumbered(parser.value(frame_));
        if (!frame) return failure(frame.error());
        decorations.frame = *frame;
    }
    if (parser.isSet(theme_)) {
        Result<Url> theme = themeNamed(parser.value(theme_));
        if (!theme) return failure(theme.error());
        decorations.theme = *theme;
    }
    for (const QString& value : parser.values(sticker_)) {
        Result<StickerPlacement> sticker = stickerAt(value);
        if (!sticker) return failure(sticker.error());
        decorations.stickers.push_back(*sticker);
    }
    return decorations;
}

int decorate(const Url& movie, const Decorations& decorations, const QString& output) {
    Url current = movie;
    std::vector<Url> made{movie};
    const auto cleanUp = [&made] {
        for (const Url& file : made)
            QFile::remove(file.path());
    };
    if (!decorations.theme.isEmpty()) {
        std::shared_ptr<AssetExportSession> session;
        Url themed;
        const int code = runJob([&]() -> Result<MediaJob*> {
            session =
                startThemeExport(current, decorations.theme,
                                 [&themed](const Url& exported, const MediaJob&) { themed = exported; });
            if (!session) return failure("cannot start the theme on " + current.path());
            return session->job();
        });
        if (code != kExitOk) {
            cleanUp();
            return code;
        }
        current = themed;
        made.push_back(themed);
    }
    if (!decorations.frame.isNull() || !decorations.stickers.empty() || !decorations.captions.empty()) {
        const auto item = OverlayMediaItem::fromUrl(current);
        if (!item) {
            cleanUp();
            return fail("cannot read " + current.path(), kExitFailed);
        }
        const QSize size = item->naturalSize();
        std::vector<OverlayImageElement> elements;
        if (!decorations.frame.isNull()) elements.push_back({decorations.frame, QRectF(QPointF(0, 0), size)});
        for (const StickerPlacement& sticker : decorations.stickers)
            elements.push_back(stickerElement(sticker, size));
        if (!decorations.captions.empty())
            elements.push_back({drawCaptions(decorations.captions, size), QRectF(QPointF(0, 0), size)});
        item->addElements(std::move(elements));
        OverlayProcessor processor;
        Url composed;
        const int code = runJob([&]() -> Result<MediaJob*> {
            const Done started = processor.process(
                item, [&composed](const Url& processed, const MediaJob&) { composed = processed; });
            if (!started) return failure(started.error());
            return processor.job();
        });
        if (code != kExitOk) {
            cleanUp();
            return code;
        }
        current = composed;
        made.push_back(composed);
    }
    const Done moved = moveIntoPlace(current, output);
    cleanUp();
    return moved ? kExitOk : fail(moved.error(), kExitFailed);
}

} // namespace cli
