#include "Captions.h"

#include "platform/ui/CaptionDrawing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Screen.h"

#include <QPainter>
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
    if (argument.startsWith(flag + "=")) return argument.mid(flag.size() + 1);
    if (argument != flag || i + 1 >= arguments.size()) return std::nullopt;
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

Result<std::vector<CaptionRequest>> CaptionOptions::read(const QCommandLineParser& parser,
                                                         const QStringList& arguments) const {
    std::vector<CaptionRequest> captions;
    if (!parser.isSet(text_)) {
        if (parser.isSet(font_) || parser.isSet(color_))
            return failure("--font and --text-color style a --text");
        return captions;
    }
    static const QRegularExpression hexColour("^#[0-9A-Fa-f]{6}$");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (auto text = valueAt(arguments, i, "text")) {
            if (text->trimmed().isEmpty()) return failure("--text needs the words to write");
            captions.push_back({*text, defaultFont, Qt::white});
        } else if (auto font = valueAt(arguments, i, "font")) {
            if (captions.empty()) return failure("--font must follow the --text it styles");
            if (!Fonts::fontWithName(*font, captionPointSize))
                return failure("unknown font \"" + *font + "\" (a name of the font catalogue)");
            captions.back().fontName = *font;
        } else if (auto colour = valueAt(arguments, i, "text-color")) {
            if (captions.empty()) return failure("--text-color must follow the --text it styles");
            if (!hexColour.match(*colour).hasMatch())
                return failure("--text-color takes a colour as #RRGGBB, not \"" + *colour + "\"");
            captions.back().color = QColor::fromString(*colour);
        }
    }
    return captions;
}

QImage drawCaptions(const std::vector<CaptionRequest>& captions, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // The preview is a square as wide as the screen; its points are stretched onto the picture.
    const double side = Screen::bounds().width();
    const double width = side - 2 * sideInset;
    std::vector<CaptionStyle> styles;
    std::vector<double> heights;
    double total = 0;
    for (const CaptionRequest& caption : captions) {
        CaptionStyle style;
        style.font = Fonts::fontWithName(caption.fontName, captionPointSize).value_or(QFont());
        style.textColor = caption.color;
        heights.push_back(CaptionDrawing::measureTextHeight(caption.text, style.font, width));
        total += heights.back();
        styles.push_back(style);
    }
    total += captionGap * double(captions.size() > 0 ? captions.size() - 1 : 0);

    QPainter painter(&picture);
    painter.scale(size.width() / side, size.height() / side);
    double y = (side - total) / 2;
    for (size_t i = 0; i < captions.size(); ++i) {
        CaptionDrawing::draw(painter, QRectF(sideInset, y, width, heights[i]), captions[i].text, styles[i]);
        y += heights[i] + captionGap;
    }
    return picture;
}

} // namespace cli
