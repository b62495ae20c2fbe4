#include "FontBundle.h"

#include "platform/ui/Fonts.h"

#include <QDir>
#include <QFile>

namespace FontBundle {

QString install(const QString& nodeModules, const QString& bundleDir) {
    QDir fontsDir(bundleDir + "/fonts");
    if (!fontsDir.mkpath(".")) return "cannot create " + fontsDir.path();
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        QString file = Fonts::fileName(alias);
        QString package = file.left(file.indexOf("-latin-"));
        QString source = nodeModules + "/@fontsource/" + package + "/files/" + file;
        QString target = fontsDir.filePath(file);
        QFile::remove(target);
        if (!QFile::copy(source, target)) return "cannot copy " + source + " (run scripts/install-deps.sh)";
    }
    // Register every face now, on this thread, so that the drawing threads find them.
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        QString name = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
        if (!Fonts::fontWithName(name, 12)) return "cannot load the font for " + name;
    }
    return {};
}

} // namespace FontBundle
