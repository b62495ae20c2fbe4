/*
 * Offers the frame, theme, glitter and sticker options and writes the chosen values into a
 * Greeting. The constructor registers the options, and read() runs after the parser has parsed,
 * passing each value through a helper that checks it and returns a name or a placed sticker. Help
 * texts and checks draw on the same lists and limits, so the ranges shown are the ranges accepted.
 * The first unusable value ends read() with its reason, and decorations set before it stay in the
 * greeting.
 */
#include "Decorations.h"

#include "FilterLook.h"
#include "editor/EditorCatalogues.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace cli {
namespace {

// The side of a sticker's content view in the editor, in points; the editor's movie area
// is a square as wide as the screen.
constexpr double kStickerPoints = 100;

// Built on the first call and kept for the rest of the process. Constructing DecorationOptions is
// enough to trigger it, because the help texts list the names.
const EditorCatalogues& catalogues() {
    static const EditorCatalogues made = EditorCatalogues::make();
    return made;
}

Result<QString> frameNumbered(const QString& number) {
    const QStringList& frames = catalogues().frameArray;
    bool isNumber = false;
    const int n = number.toInt(&isNumber);
    // Numbers on the command line start at 1 and the list at 0: "1" gives frames[0], while "0" and
    // "abc" are refused.
    if (!isNumber || n < 1 || n > frames.size())
        return failure(QString("unknown frame \"%1\" (a number 1-%2)").arg(number).arg(frames.size()));
    return frames[n - 1];
}

// A theme by its label or its animation's name; "None" is no theme.
Result<QString> themeNamed(const QString& name) {
    const EditorCatalogues& c = catalogues();
    // The two lists run in parallel, so one index serves the name and the label. Entry 0 is the
    // one for no theme, and its result is an empty string, which is a success and not a failure.
    for (qsizetype i = 0; i < c.themeArray.size(); ++i)
        if (name.compare(c.themeArray[i], Qt::CaseInsensitive) == 0 ||
            name.compare(c.themeText[i], Qt::CaseInsensitive) == 0)
            return i == 0 ? QString() : c.themeArray[i];
    return failure("unknown theme \"" + name + "\" (one of " + c.themeText.join(", ") + ")");
}

// The sticker names by category, first to last: "Bday1-Bday26, Cards1-Cards13, …".
QString stickerNameRanges() {
    QStringList ranges;
    for (const QStringList& category : catalogues().sticker2DArray)
        if (!category.isEmpty()) ranges << category.front() + "-" + category.back();
    return ranges.join(", ");
}

// NAME@X,Y[,ANGLE], X and Y in movie pixels, at the size the editor gives a new sticker.
Result<Greeting::Sticker> stickerAt(const QString& value) {
    // Split at the last @, so a name may itself contain one. With no @ or nothing before it, the
    // list of numbers stays empty and the size check below refuses the value.
    const qsizetype at = value.lastIndexOf('@');
    const QString name = value.left(at);
    const QStringList numbers = at > 0 ? value.mid(at + 1).split(',') : QStringList();
    std::vector<double> parsed;
    for (const QString& number : numbers) {
        bool ok = false;
        parsed.push_back(number.toDouble(&ok));
        // One bad number empties the list and ends the loop, which makes the size check fail.
        // "10,20" and "10,20,45" pass; "10", "10,x" and "10,20," do not, the last because of its
        // empty third piece.
        if (!ok || !std::isfinite(parsed.back())) parsed.clear();
        if (parsed.empty()) break;
    }
    if (parsed.size() < 2 || parsed.size() > 3 || parsed.size() != size_t(numbers.size()))
        return failure("--sticker \"" + value + "\" is not NAME@X,Y or NAME@X,Y,ANGLE");
    bool known = false;
    // Sticker names must match in case, unlike theme names.
    for (const QStringList& category : catalogues().sticker2DArray)
        known = known || category.contains(name);
    if (!known) return failure("unknown sticker \"" + name + "\" (one of " + stickerNameRanges() + ")");
    Greeting::Sticker sticker;
    sticker.name = name;
    const double side = MovieMaker::movieSide;
    // Placement is stored as a share of the movie's side, not in pixels: an X of half the side
    // becomes 0.5.
    sticker.placement.centre = QPointF(parsed[0] / side, parsed[1] / side);
    sticker.placement.angle = parsed.size() == 3 ? parsed[2] : 0.0;
    // The size is a share as well, here of the screen's width: a screen 400 points wide would give
    // 100 / 400 = 0.25.
    sticker.size = kStickerPoints / Screen::bounds().width();
    return sticker;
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
      glitter_("glitter",
               QString("Lays glitter over the whole movie, 1-%1 as in the editor's strip.").arg(glitterCount),
               "N"),
      sticker_("sticker",
               "A sticker at the size the editor gives it, centred at X,Y (movie pixels), turned ANGLE "
               "degrees clockwise; may be repeated. Names: " +
                   stickerNameRanges() + ".",
               "NAME@X,Y[,ANGLE]") {
    parser.addOptions({frame_, theme_, glitter_, sticker_});
}

Done DecorationOptions::read(const QCommandLineParser& parser, Greeting& greeting) const {
    if (parser.isSet(frame_)) {
        const Result<QString> frame = frameNumbered(parser.value(frame_));
        if (!frame) return failure(frame.error());
        greeting.frame = *frame;
    }
    if (parser.isSet(theme_)) {
        // "None" comes back as an empty name, so it clears a theme the greeting already had,
        // whereas leaving the option out keeps it.
        const Result<QString> theme = themeNamed(parser.value(theme_));
        if (!theme) return failure(theme.error());
        greeting.theme = *theme;
    }
    if (parser.isSet(glitter_)) {
        const Result<QString> glitter = glitterName(parser.value(glitter_));
        if (!glitter) return failure(glitter.error());
        greeting.glitter = *glitter;
    }
    for (const QString& value : parser.values(sticker_)) {
        Result<Greeting::Sticker> read = stickerAt(value);
        if (!read) return failure(read.error());
        Greeting::Sticker sticker = std::move(read).value();
        // The count before the push is the sticker's order, so stickers continue after those
        // already present: three added to an empty greeting get 0, 1 and 2 in the order typed.
        sticker.order = int(greeting.stickers.size());
        greeting.stickers.push_back(sticker);
    }
    return {};
}

} // namespace cli
