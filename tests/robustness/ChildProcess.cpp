/*
 * Runs wishreel-cli as a child process and gathers its exit code, crash state and output. The
 * limits are set inside the child, so the test process keeps its own rights and can still write
 * and clean up its folders.
 */
#include "ChildProcess.h"

#include <QDirIterator>
#include <QProcess>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace robustness {

namespace {
constexpr uid_t nobody = 65534;
}

bool dropsPrivileges() {
    return ::geteuid() == 0;
}

clitest::CliRun runCli(const QStringList& arguments, const Conditions& conditions) {
    QProcess process;
    process.setProcessEnvironment(conditions.environment);
    const rlim_t limit = rlim_t(conditions.fileSizeLimit);
    const bool drop = conditions.unprivileged && dropsPrivileges();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([limit, drop] {
        if (limit > 0) {
            const rlimit size{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(126);
        }
        // The order matters: groups and group id go first, because after setuid the child has no
        // right to change them. A failed step exits with 126 rather than running the program under
        // the wrong conditions.
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(126);
    });
    process.start(WISHREEL_CLI, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    // The paths are cut by length, so `folder` must come without a trailing slash.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    return files;
}

} // namespace robustness
