#pragma once
// Runs wishreel-cli under the conditions of a fault: a file size limit (a full
// disk, as far as the writer can tell), an ordinary user's rights and its own
// environment.
#include "../cli/CliRunner.h"

#include <QProcessEnvironment>

namespace robustness {

struct Conditions {
    qint64 fileSizeLimit = 0; // bytes a file may grow to (RLIMIT_FSIZE); 0: no limit
    // Runs as the unprivileged user "nobody" when the tests run as root, whom no
    // folder's permissions stop.
    bool unprivileged = false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

clitest::CliRun runCli(const QStringList& arguments, const Conditions& conditions);

// Whether runCli drops to "nobody" (the tests run as root).
bool dropsPrivileges();

// Every file under the folder, its subfolders included, relative to it.
QStringList filesUnder(const QString& folder);

} // namespace robustness
