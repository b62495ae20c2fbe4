/*
 * Turns a catalogue name into a QFont by way of the alias table: the name picks an entry, the
 * entry gives a file name, and FontRegistry gives the family that file declares. fontWithName()
 * may block for that family, while withFont() takes it through a callback; both then build the
 * font with face().
 */
#include "platform/ui/Fonts.h"

#include "platform/ui/FontRegistry.h"

namespace Fonts {
namespace {

QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for callbacks that run later.
const FontAlias* aliasNamed(const QString& name) {
    for (const FontAlias& alias : aliases)
        if (name == toQString(alias.name)) return &alias;
    return nullptr;
}

// `family` is the one the file itself declares, which for some faces names the
// weight too ("Poppins Medium").
QFont face(const QString& family, const FontAlias& alias, double pointSize) {
    QFont font(family);
    font.setWeight(QFont::Weight(alias.weight));
    font.setItalic(alias.italic);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QString fileName(const FontAlias& alias) {
    // Bold italic Source Sans 3 gives "source-sans-3-latin-700-italic.woff2".
    return QString("%1-latin-%2-%3.woff2")
        .arg(toQString(alias.family).toLower().replace(' ', '-'))
        .arg(alias.weight)
        .arg(alias.italic ? "italic" : "normal");
}

std::optional<QFont> fontWithName(const QString& name, double pointSize) {
    const FontAlias* alias = aliasNamed(name);
    if (!alias) return std::nullopt;
    const QString family = FontRegistry::family(fileName(*alias));
    if (family.isEmpty()) return std::nullopt;
    return face(family, *alias, pointSize);
}

void withFont(const QString& name, double pointSize, QObject* context, std::function<void(const QFont&)> use,
              std::function<void()> missing) {
    const FontAlias* alias = aliasNamed(name);
    if (!alias) {
        if (missing) missing();
        return;
    }
    FontRegistry::whenRegistered(
        fileName(*alias), context,
        [alias, pointSize, use = std::move(use), missing = std::move(missing)](const QString& family) {
            if (!family.isEmpty())
                use(face(family, *alias, pointSize));
            else if (missing)
                missing();
        });
}

void registerAllInBackground() {
    QStringList files;
    // Aliases that share a face yield the same file name, which is queued once.
    for (const FontAlias& alias : aliases)
        if (!files.contains(fileName(alias))) files << fileName(alias);
    FontRegistry::registerInBackground(files);
}

} // namespace Fonts
