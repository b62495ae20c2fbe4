/*
 * Starts the built tool as a child process and collects what it leaves, and prepares or lists the
 * small files the command tests work on. Failures in here are recorded with EXPECT, so the calling
 * test carries on.
 */
#include "CliRunner.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace clitest {

CliRun runCli(const QStringList& arguments) {
    QProcess process;
    process.start(WISHREEL_CLI, arguments);
    // A run gets two minutes; past that the expectation fails, but the result below is still read
    // and returned.
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString writePhoto(const QString& path, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

QStringList folderListing(const QString& folder) {
    QStringList listing;
    for (const QFileInfo& file : QDir(folder).entryInfoList(
             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        listing << QString("%1 %2 %3")
                       .arg(file.fileName())
                       .arg(file.size())
                       .arg(file.lastModified().toMSecsSinceEpoch());
    return listing;
}

} // namespace clitest
