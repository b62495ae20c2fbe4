#include "Paths.h"

#include "Log.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Nothing can be created under a device file, so every write there fails plainly.
const QString unavailableFolder = "/dev/null/";

QString ensured(QString dir) {
    QDir().mkpath(dir);
    return dir.endsWith('/') ? dir : dir + '/';
}

QString userFolder(QStandardPaths::StandardLocation location, const char* fallbackName) {
    QString dir = QStandardPaths::writableLocation(location);
    if (dir.isEmpty() || dir == QDir::homePath()) dir = QDir::homePath() + '/' + fallbackName;
    return ensured(dir);
}

// A real folder (not a link) of this user that nobody else may enter or change.
bool isPrivateFolder(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Where the runs' folders go: our folder in the session's runtime folder when
// both are private, else the shared temporary folder.
QString runsParent() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        const QString ours = runtime + "/wishreel";
        ::mkdir(QFile::encodeName(ours).constData(), 0700); // an existing one is checked below
        if (isPrivateFolder(ours)) return ours;
    }
    return QDir::tempPath();
}

bool isRunning(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Removes the folders of runs whose process has ended; anything else is left alone.
void removeEndedRuns(const QString& parent) {
    static const QRegularExpression runFolder("^wishreel-(\\d+)-[A-Za-z0-9]{6}$");
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = runFolder.match(name);
        const QString path = parent + '/' + name;
        if (!match.hasMatch() || !isPrivateFolder(path)) continue;
        bool ok = false;
        const pid_t pid = pid_t(match.captured(1).toLongLong(&ok));
        if (ok && pid != ::getpid() && !isRunning(pid)) QDir(path).removeRecursively();
    }
}

// A fresh folder only this run uses: mkdtemp makes it with mode 0700 under a name nobody held.
QString makeRunFolder(const QString& parent) {
    QByteArray name = QFile::encodeName(QString("%1/wishreel-%2-XXXXXX").arg(parent).arg(::getpid()));
    if (!::mkdtemp(name.data())) {
        Log::line(QString("The temporary folder cannot be made in \"%1\": %2")
                      .arg(parent, QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    removeEndedRuns(parent);
    return QFile::decodeName(name);
}
} // namespace

namespace Paths {
QString temporaryDirectory() {
    static std::mutex mutex;
    static QString parent, run;
    std::lock_guard lock(mutex);
    const QString wanted = runsParent();
    if (wanted != parent || !isPrivateFolder(run)) {
        parent = wanted;
        run = makeRunFolder(parent);
        if (run.isEmpty()) return unavailableFolder;
    }
    return run + '/';
}

QString temporaryDirectoryProblem() {
    const QString folder = temporaryDirectory();
    if (folder != unavailableFolder) return {};
    return "No temporary folder can be made in " + runsParent() +
           " (TMPDIR names a writable folder to use instead).";
}

QString missingFolderReason(const QString& file) {
    if (file.startsWith(unavailableFolder))
        if (const QString problem = temporaryDirectoryProblem(); !problem.isEmpty()) return problem;
    return "No folder for " + file;
}

QString dataDirectory() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return ensured(data + "/wishreel");
}

QString documentsDirectory() {
    return ensured(dataDirectory() + "Documents");
}

QString homeDirectory() {
    return ensured(QDir::homePath());
}
QString picturesDirectory() {
    return userFolder(QStandardPaths::PicturesLocation, "Pictures");
}
QString videosDirectory() {
    return userFolder(QStandardPaths::MoviesLocation, "Videos");
}
QString musicDirectory() {
    return userFolder(QStandardPaths::MusicLocation, "Music");
}
} // namespace Paths
