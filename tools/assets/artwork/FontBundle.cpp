/*
 * Builds the bundle's font files by running an external merge program once per distinct file,
 * several at a time, and then loads every alias. For each file subsetFiles gathers the package's
 * parts and merge adds the lending faces and starts the program. Errors travel as strings, where
 * empty means success, and the loading step is reached only if every merge succeeded.
 */
#include "FontBundle.h"

#include "FontFills.h"

#include "platform/ui/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QtConcurrent>

namespace {

// The subset files of the face `file` names ("<package>-latin-<weight>-<style>.woff2"),
// the Latin one first so that it gives the merged face its names and metrics.
QStringList subsetFiles(const QString& nodeModules, const QString& file) {
    // "chewy-latin-400-normal.woff2" splits into the package "chewy" and the face
    // "400-normal.woff2"; the - 1 leaves out the literal's closing null. A name without "-latin-"
    // is turned away below.
    const qsizetype latin = file.indexOf("-latin-");
    const QString package = file.left(latin), face = file.mid(latin + qsizetype(sizeof("-latin-")) - 1);
    QDir files(nodeModules + "/@fontsource/" + package + "/files");
    if (latin < 0 || !files.exists(file)) return {};
    QStringList subsets{files.filePath(file)};
    for (const QString& name : files.entryList({package + "-*-" + face}, QDir::Files, QDir::Name)) {
        // The pattern matches the Latin file too, which is already first in the list.
        if (name != file) subsets << files.filePath(name);
    }
    return subsets;
}

QString merge(const QStringList& merger, const QStringList& subsets, const QString& target) {
    QStringList fills;
    for (const QString& face : FontFills::facesFor(QFileInfo(target).fileName())) {
        if (!QFileInfo::exists(face)) return "cannot find " + face + " (run scripts/install-deps.sh)";
        fills << "--fill" << face;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(merger.first(), merger.mid(1) + fills + QStringList{target} + subsets);
    // A program that cannot be started also ends up here, as waitForFinished then returns false;
    // errorString tells that case apart.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return "cannot merge the subsets of " + target + ": " + QString::fromLocal8Bit(process.readAll()) +
               process.errorString();
    return {};
}

} // namespace

namespace FontBundle {

QString install(const QString& nodeModules, const QString& bundleDir, const QStringList& merger) {
    QDir fontsDir(bundleDir + "/fonts");
    if (!fontsDir.mkpath(".")) return "cannot create " + fontsDir.path();
    QStringList files;
    for (const Fonts::FontAlias& alias : Fonts::aliases)
        files << Fonts::fileName(alias);
    // Aliases may share a file, and two threads must not write the same one.
    files.removeDuplicates();
    QMutex mutex;
    QStringList errors;
    // Returns only when every file is done. The threads share `errors`, hence the lock; sorting
    // afterwards makes the message independent of which thread finished first.
    QtConcurrent::blockingMap(files, [&](const QString& file) {
        QStringList subsets = subsetFiles(nodeModules, file);
        QString error = subsets.isEmpty() ? "cannot find " + file + " (run scripts/install-deps.sh)"
                                          : merge(merger, subsets, fontsDir.filePath(file));
        if (error.isEmpty()) return;
        QMutexLocker lock(&mutex);
        errors << error;
    });
    if (!errors.isEmpty()) {
        errors.sort();
        return errors.join('\n');
    }
    // Register every face now, on this thread, so that the drawing threads find them.
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        QString name = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
        if (!Fonts::fontWithName(name, 12)) return "cannot load the font for " + name;
    }
    return {};
}

} // namespace FontBundle
