/*
 * Turns the command line's caption options into greeting captions, stacked and centred on the
 * picture. The parser only tells which options were given; the raw arguments are then walked in
 * order, so each style lands on the text before it. Heights are measured in screen points and
 * turned into fractions of the picture's side.
 */
#include "Captions.h"

#include "platform/ui/CaptionDrawing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Screen.h"

#include <QRegularExpression>

namespace cli {
namespace {
constexpr double captionPointSize = 30;
constexpr double sideInset = 40;
constexpr double captionGap = 10;

// The value of option `name` at arguments[i] ("--name value" or "--name=value"); none when it is another
// argument.
std::optional<QString> valueAt(const QStringList& arguments, qsizetype& i, const QString& name) {
    const QString flag = "--" + name;
    const QString& argument = arguments.at(i);
    // "--text=" yields an empty value rather than none, which read then refuses.
    if (argument.startsWith(flag + "=")) return argument.mid(flag.size() + 1);
    if (argument != flag || i + 1 >= arguments.size()) return std::nullopt;
    // Moves i onto the value, so the caller's loop doesn't read it as an option: in "--text
    // --font" the caption is "--font".
    return arguments.at(++i);
}
} // namespace

CaptionOptions::CaptionOptions(QCommandLineParser& parser)
    : text_("text", "A caption over the movie (repeatable).", "TEXT"),
      font_("font",
            QString("The font of the --text before it: a catalogue font name (default %1).").arg(defaultFont),
            "NAME"),
      color_("text-color", "The colour of the --text before it (default #FFFFFF).", "#RRGGBB") {
    parser.addOptions({text_, font_, color_});
}

Result<std::vector<Greeting::Caption>> CaptionOptions::read(const QCommandLineParser& parser,
                                                            const QStringList& arguments) const {
    // Without a text there is nothing to style, so a lone style option is an error, while no
    // option at all gives an empty list.
    if (!parser.isSet(text_)) {
        if (parser.isSet(font_) || parser.isSet(color_))
            return failure("--font and --text-color style a --text");
        return std::vector<Greeting::Caption>();
    }
    struct Request {
        QString text;
        QString fontName = defaultFont;
        QColor color = Qt::white;
    };
    std::vector<Request> requests;
    // Stricter than QColor, which would also take colour names and shorter forms.
    static const QRegularExpression hexColour("^#[0-9A-Fa-f]{6}$");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (auto text = valueAt(arguments, i, "text")) {
            if (text->trimmed().isEmpty()) return failure("--text needs the words to write");
            requests.push_back({*text});
        } else if (auto font = valueAt(arguments, i, "font")) {
            if (requests.empty()) return failure("--font must follow the --text it styles");
            if (!Fonts::fontWithName(*font, captionPointSize))
                return failure("unknown font \"" + *font + "\" (a name of the font catalogue)");
            // Styles only the latest text: in "--text A --font F --text B", B keeps the default
            // font.
            requests.back().fontName = *font;
        } else if (auto colour = valueAt(arguments, i, "text-color")) {
            if (requests.empty()) return failure("--text-color must follow the --text it styles");
            if (!hexColour.match(*colour).hasMatch())
                return failure("--text-color takes a colour as #RRGGBB, not \"" + *colour + "\"");
            requests.back().color = QColor::fromString(*colour);
        }
    }

    // The preview is a square as wide as the screen; its points become lengths of the picture.
    const double side = Screen::bounds().width();
    const double width = side - 2 * sideInset;
    std::vector<double> heights;
    double total = captionGap * double(requests.size() - 1);
    for (const Request& request : requests) {
        // Names given with --font were checked above; the fallback covers a default font that
        // can't be found.
        const QFont font = Fonts::fontWithName(request.fontName, captionPointSize).value_or(QFont());
        heights.push_back(CaptionDrawing::measureTextHeight(request.text, font, width));
        total += heights.back();
    }
    std::vector<Greeting::Caption> captions;
    // Centres the whole stack. With a side of 400 and heights 40 and 50, the total is 100 and y
    // starts at 150; the centres fall at 170 / 400 = 0.425 and 225 / 400 = 0.5625.
    double y = (side - total) / 2;
    for (size_t i = 0; i < requests.size(); ++i) {
        Greeting::Caption caption;
        caption.text = requests[i].text;
        caption.font = requests[i].fontName;
        // Stored as a share of the side, so it holds at other picture sizes: 30 points of 400
        // become 0.075.
        caption.fontSize = captionPointSize / side;
        caption.textColor = requests[i].color;
        caption.box = QSizeF(width / side, heights[i] / side);
        caption.placement.centre = QPointF(0.5, (y + heights[i] / 2) / side);
        caption.order = int(i);
        captions.push_back(caption);
        y += heights[i] + captionGap;
    }
    return captions;
}

} // namespace cli
