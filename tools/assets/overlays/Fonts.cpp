/*
 * Chooses the lettering faces once and hands out sized fonts from them. The first call to script()
 * or display() registers the font files with Qt and keeps the resulting family names; later calls
 * reuse those names, while bold() needs no file.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace fonts {

namespace {

QString familyFrom(const QStringList& files, const QString& fallback) {
    for (const QString& file : files) {
        // addApplicationFont returns -1 for a file it cannot load; the loop then tries the next
        // one and ends at the fallback.
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            return QFontDatabase::applicationFontFamilies(id).first();
    }
    return fallback;
}

struct Families {
    QString script, display;
};

const Families& families() {
    // call_once lets several threads ask for a font while registration still happens a single
    // time.
    static std::once_flag once;
    static Families loaded;
    std::call_once(once, [] {
        loaded.script =
            familyFrom({"/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"}, "DejaVu Serif");
        loaded.display = familyFrom({"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"},
                                    "DejaVu Sans Condensed");
    });
    return loaded;
}

QFont sized(const QString& family, double pixelSize, int weight) {
    QFont font(family);
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

QFont script(double pixelSize) {
    return sized(families().script, pixelSize, QFont::Bold);
}
QFont display(double pixelSize) {
    return sized(families().display, pixelSize, QFont::Normal);
}
QFont bold(double pixelSize) {
    return sized("DejaVu Sans", pixelSize, QFont::Black);
}

} // namespace fonts
