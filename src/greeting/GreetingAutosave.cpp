/*
 * Keeps one unfinished greeting as a GreetingFile document at a fixed path and brings it back.
 * Saving replaces the document and finishing removes it. Restoring first drops the entries whose
 * files are gone, because the strict reader would refuse the whole greeting over one of them, and
 * then hands the remaining JSON to that reader. A failed restore tries to rename the document,
 * after which nothing is left to continue.
 */
#include "GreetingAutosave.h"

#include "GreetingFile.h"
#include "platform/foundation/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace GreetingAutosave {
namespace {

// Moves the autosave out of the way under a dated name; the name it went to, or empty.
QString setAside() {
    const QString stem = Paths::dataDirectory() + "unfinished-greeting.unreadable-" +
                         QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // Never over an earlier one: each may be somebody's only copy.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        // The names tried end in ".json", then "-2.json", and so on up to "-999.json".
        const QString aside = stem + (attempt == 1 ? QString() : QString("-%1").arg(attempt)) + ".json";
        if (QFile::exists(aside)) continue;
        return QFile::rename(path(), aside) ? aside : QString();
    }
    return {};
}

// Besides wording the failure, this moves the autosave, so call it once and only when giving up.
// If the move fails, the message names no kept copy.
QString unrestorable(const QString& reason) {
    const QString aside = setAside();
    return "The unfinished greeting could not be restored: " + reason +
           (aside.isEmpty() ? QString() : "\nIt was kept as " + aside + ".");
}

// A relative name is resolved against `base`, the folder restore also gives to the reader.
bool fileExists(const QJsonValue& value, const QDir& base) {
    const QString file = value.toString();
    return !file.isEmpty() && QFileInfo(base, file).isFile();
}

// Leaves out the photos and the song file that are gone, naming them in `vanished`; `photosLeft`
// tells whether any photo file is still there.
QByteArray withoutVanishedFiles(const QByteArray& json, const QDir& base, QStringList& vanished,
                                bool& photosLeft) {
    photosLeft = true;
    QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return json; // the reader names what is wrong
    QJsonObject root = document.object();
    QJsonArray kept;
    for (const QJsonValue& photo : root.value("photos").toArray()) {
        const QJsonValue file = photo.toObject().value("path");
        // A malformed entry is kept, so that the reader can report it instead of it passing for a
        // vanished photo.
        if (photo.isObject() && file.isString() && !fileExists(file, base))
            vanished << file.toString();
        else
            kept.append(photo);
    }
    root["photos"] = kept;
    // A list that was empty from the start is left for the reader to refuse; false means that
    // files did vanish and no entry remains.
    photosLeft = !kept.isEmpty() || vanished.isEmpty();
    const QJsonValue songFile = root.value("song").toObject().value("file");
    if (songFile.isString() && !fileExists(songFile, base)) {
        vanished << songFile.toString();
        // The default greeting supplies the replacement song's name.
        root["song"] = QJsonObject{{"name", Greeting{}.song}};
    }
    return QJsonDocument(root).toJson();
}

} // namespace

QString path() {
    return Paths::dataDirectory() + "unfinished-greeting.json";
}

bool exists() {
    return QFileInfo(path()).isFile();
}

Done save(const Greeting& greeting) {
    return GreetingFile::save(greeting, path());
}

void finish() {
    QFile::remove(path());
}

Result<Restored> restore() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) return failure(unrestorable(file.errorString()));
    if (file.size() > GreetingFile::maxFileBytes) return failure(unrestorable("the file is too large"));
    Restored restored;
    const QDir base = QFileInfo(file).absoluteDir();
    bool photosLeft = true;
    const QByteArray json = withoutVanishedFiles(file.readAll(), base, restored.vanished, photosLeft);
    file.close();
    if (!photosLeft)
        return failure(
            unrestorable("none of its photos are there any more (" + restored.vanished.join(", ") + ")"));
    Result<Greeting> greeting = GreetingFile::fromJson(json, base);
    if (!greeting) return failure(unrestorable(greeting.error()));
    restored.greeting = std::move(*greeting);
    return restored;
}

} // namespace GreetingAutosave
