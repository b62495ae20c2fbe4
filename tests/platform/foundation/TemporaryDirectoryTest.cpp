// The temporary folder is this run's own and private to the user, whatever
// others left in the shared temporary folder.
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// lstat looks at the entry itself, so a symbolic link shows up as a link and not as the folder it
// points to. A path that can't be read gives 0, which matches no mode expected here.
mode_t modeOf(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

uid_t ownerOf(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// Points TMPDIR and XDG_RUNTIME_DIR at folders of the test's own, and back at the end.
class TemporaryDirectory : public ::testing::Test {
  protected:
    // Both variables are saved before either is changed. With XDG_RUNTIME_DIR unset, a test starts
    // out with only TMPDIR to go by.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        savedTmp = qgetenv("TMPDIR");
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        restore("TMPDIR", savedTmp);
        restore("XDG_RUNTIME_DIR", savedRuntime);
    }
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing, so the null check brings back exactly the earlier state.
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir tmp;
    QByteArray savedTmp, savedRuntime;
};
} // namespace

TEST_F(TemporaryDirectory, IsAPrivateFolderOfThisRunMadeAgainWhenGone) {
    const QString dir = Paths::temporaryDirectory();
    ASSERT_TRUE(dir.endsWith('/'));
    EXPECT_TRUE(dir.startsWith(tmp.path() + "/wishreel-" + QString::number(::getpid()) + "-"))
        << dir.toStdString();
    // The whole mode is compared, file type included, so a link or an extra permission bit fails
    // too.
    EXPECT_EQ(modeOf(dir), mode_t(S_IFDIR | 0700));
    EXPECT_EQ(ownerOf(dir), ::geteuid());
    EXPECT_EQ(Paths::temporaryDirectory(), dir);

    ASSERT_TRUE(QDir(dir).removeRecursively());
    // The path of the deleted folder must not simply be handed out again from memory: the folder
    // has to exist once more. Its name is free to differ.
    const QString again = Paths::temporaryDirectory();
    EXPECT_TRUE(QDir(again).exists());
    EXPECT_EQ(modeOf(again), mode_t(S_IFDIR | 0700));
}

TEST_F(TemporaryDirectory, AFolderOthersCanReachIsNeverUsed) {
    struct Case {
        const char* name;
        mode_t runtimeMode; // of XDG_RUNTIME_DIR
        mode_t preMadeMode; // of a "wishreel" folder made there (and in TMPDIR) beforehand; 0: none
        bool ownedByOthers; // that folder belongs to another user (needs root to set up)
        bool usesRuntime;
    };
    const Case cases[] = {
        {"runtime folder private", 0700, 0, false, true},
        {"our folder there already, private", 0700, 0700, false, true},
        {"our folder there made open to all", 0700, 0777, false, false},
        {"our folder there readable by others", 0700, 0755, false, false},
        {"our folder there owned by another user", 0700, 0700, true, false},
        {"runtime folder open to others", 0755, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a folder to another user takes root, so an ordinary run skips this row.
        if (c.ownedByOthers && ::geteuid() != 0) continue;
        QTemporaryDir runtimeDir, tmpDir;
        ASSERT_TRUE(runtimeDir.isValid() && tmpDir.isValid());
        // The folders of the row before went away with their QTemporaryDir objects, so each call
        // has to choose a place from the variables as they are now.
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        qputenv("TMPDIR", tmpDir.path().toUtf8());
        ASSERT_EQ(::chmod(QFile::encodeName(runtimeDir.path()).constData(), c.runtimeMode), 0);
        const QString preMade = runtimeDir.path() + "/wishreel", oldShared = tmpDir.path() + "/wishreel";
        if (c.preMadeMode) {
            for (const QString& folder : {preMade, oldShared}) {
                ASSERT_TRUE(QDir().mkdir(folder));
                // The mode given at creation is narrowed by the umask, so chmod sets the exact
                // one; 0777 could otherwise end up as 0755.
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.preMadeMode), 0);
                if (c.ownedByOthers) {
                    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
                }
            }
        }

        const QString dir = Paths::temporaryDirectory();
        // Exactly one of two places is right: inside "wishreel" in the runtime folder, or directly
        // in TMPDIR under a name starting with "wishreel-".
        EXPECT_EQ(dir.startsWith(preMade + "/wishreel-"), c.usesRuntime) << dir.toStdString();
        EXPECT_EQ(dir.startsWith(tmpDir.path() + "/wishreel-"), !c.usesRuntime) << dir.toStdString();
        // The slash matters: without it the prefix would also match the permitted neighbour
        // "wishreel-<pid>-...".
        EXPECT_FALSE(dir.startsWith(oldShared + "/"));
        EXPECT_EQ(modeOf(dir), mode_t(S_IFDIR | 0700));
        EXPECT_EQ(ownerOf(dir), ::geteuid());
        if (c.preMadeMode) {
            EXPECT_EQ(modeOf(preMade) & 0777, c.preMadeMode) << "a folder that is not ours is left as it is";
        }
    }
}

TEST_F(TemporaryDirectory, FoldersOfEndedRunsAreRemovedAndThoseOfLiveRunsKept) {
    // A process that has ended, and one that is still running.
    QProcess ended, live;
    for (QProcess* process : {&ended, &live}) {
        process->start("sleep", {"30"});
        ASSERT_TRUE(process->waitForStarted());
    }
    // The id is read while the process runs, as QProcess reports 0 afterwards. Waiting for the end
    // also reaps the child, so the id no longer belongs to a process.
    const qint64 endedPid = ended.processId();
    ended.kill();
    ASSERT_TRUE(ended.waitForFinished());

    // Builds a folder named the way a run names its own, with a file one level down, so that
    // removing it has to be recursive.
    auto leftover = [&](qint64 pid, const QString& suffix) {
        const QString folder = QString("%1/wishreel-%2-%3").arg(tmp.path()).arg(pid).arg(suffix);
        EXPECT_TRUE(QDir().mkpath(folder + "/nested"));
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QFile movie(folder + "/nested/CreateVideoFromImages.mp4");
        EXPECT_TRUE(movie.open(QIODevice::WriteOnly));
        return folder;
    };
    const QString endedRun = leftover(endedPid, "aB3dE9");
    const QString liveRun = leftover(live.processId(), "Qx7Zk2");
    // Shares the prefix but has no process id after it, so it must not be taken for a run's
    // folder.
    const QString unrelated = tmp.path() + "/wishreel-notes";
    ASSERT_TRUE(QDir().mkpath(unrelated));

    // Asking for the folder is also what triggers the clean-up; nothing else is called between
    // making the leftovers and checking them.
    const QString dir = Paths::temporaryDirectory();
    EXPECT_FALSE(QFileInfo::exists(endedRun));
    EXPECT_TRUE(QFileInfo::exists(liveRun + "/nested/CreateVideoFromImages.mp4"));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_TRUE(QDir(dir).exists());
    live.kill();
    live.waitForFinished();
}
