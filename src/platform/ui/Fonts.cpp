#include "platform/ui/Fonts.h"

#include "platform/foundation/Bundle.h"

#include <QFontDatabase>
#include <QHash>
#include <mutex>

namespace Fonts {
namespace {

QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The family under which the bundle's font file was registered; empty when the
// file is missing or unreadable. Files are registered once. The family is the
// one the file itself declares, which for some faces names the weight too
// ("Poppins Medium").
QString registeredFamily(const QString& file) {
    static std::mutex mutex;
    static QHash<QString, QString> families;
    std::lock_guard lock(mutex);
    auto it = families.constFind(file);
    if (it != families.constEnd()) return *it;
    QString family;
    int id = QFontDatabase::addApplicationFont(Bundle::resourcesDirectory() + "/fonts/" + file);
    if (id >= 0) {
        QStringList declared = QFontDatabase::applicationFontFamilies(id);
        if (!declared.isEmpty()) family = declared.first();
    }
    families.insert(file, family);
    return family;
}

} // namespace

QString fileName(const FontAlias& alias) {
    return QString("%1-latin-%2-%3.woff2")
        .arg(toQString(alias.family).toLower().replace(' ', '-'))
        .arg(alias.weight)
        .arg(alias.italic ? "italic" : "normal");
}

std::optional<QFont> fontWithName(const QString& name, double pointSize) {
    for (const FontAlias& alias : aliases) {
        if (name != toQString(alias.name)) continue;
        QString family = registeredFamily(fileName(alias));
        if (family.isEmpty()) return std::nullopt;
        QFont font(family);
        font.setWeight(QFont::Weight(alias.weight));
        font.setItalic(alias.italic);
        font.setPointSizeF(pointSize);
        return font;
    }
    return std::nullopt;
}

} // namespace Fonts
