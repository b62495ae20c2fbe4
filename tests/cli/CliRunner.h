#pragma once
// Runs the built wishreel-cli as its own process, as a script would, and makes
// the small files its tests feed it.
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

namespace clitest {

struct CliRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Runs wishreel-cli with the arguments and waits for it to end.
CliRun runCli(const QStringList& arguments);

// Writes a photo of one colour; the name's extension chooses the format.
QString writePhoto(const QString& path, QColor colour, QSize size = {48, 36});

// What a folder holds: each file's name, size and modification time, one line each.
QStringList folderListing(const QString& folder);

} // namespace clitest
