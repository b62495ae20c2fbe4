// wishreel-cli on a full disk, under a file size limit and with folders it may
// not write: every job ends with exit code 1 and a reason, leaves no partial
// or temporary file, and the movie written before stays as it was.
#include "BadFiles.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One command under one fault. The arguments are templates, filled in anew for each row because
// the folders differ; {new} and {picture} name files that do not exist yet.
struct Row {
    const char* what;
    QStringList arguments; // {in}, {photo}, {out}, {unwritable} and {song} stand for the files below
    robustness::Conditions conditions;
    const char* reason;
    bool temporaryFolderUnwritable = false;
};

// The limit holds for each file the child writes, not for their sum, and for temporary files as
// well as the output.
robustness::Conditions sizeLimit() {
    robustness::Conditions conditions;
    conditions.fileSizeLimit = 6000; // smaller than any movie or picture below
    return conditions;
}

// When the tests run as an ordinary user, runCli changes nothing and the folder permissions alone
// do the stopping.
robustness::Conditions unprivileged() {
    robustness::Conditions conditions;
    conditions.unprivileged = true;
    return conditions;
}

TEST(CliFaults, EndWithAReasonAndLeaveNoFile) {
    const std::vector<Row> rows = {
        {"render",
         {"render", "{photo}", "{photo}", "--song", "{song}", "-y", "-o", "{out}"},
         sizeLimit(),
         "File too large"},
        {"render with a look",
         {"render", "{photo}", "--song", "none", "--filter", "2", "-y", "-o", "{out}"},
         sizeLimit(),
         "File too large"},
        {"export", {"export", "{in}", "-o", "{new}"}, sizeLimit(), "File too large"},
        {"filter", {"filter", "{in}", "--look", "3", "-y", "-o", "{out}"}, sizeLimit(), "File too large"},
        {"trim",
         {"trim", "{in}", "--from", "0.5", "--to", "2.5", "-o", "{new}"},
         sizeLimit(),
         "File too large"},
        {"music", {"music", "{in}", "--song", "{song}", "-o", "{new}"}, sizeLimit(), "File too large"},
        {"frame", {"frame", "{in}", "--at", "1", "-o", "{picture}"}, sizeLimit(), "File too large"},
        {"render into a folder it may not write",
         {"render", "{photo}", "--song", "none", "-o", "{unwritable}"},
         unprivileged(),
         "Permission denied"},
        {"music with a temporary folder it may not write",
         {"music", "{in}", "--song", "{song}", "-o", "{new}"},
         unprivileged(),
         "temporary folder",
         true},
    };
    // The sources are made once and shared by the rows; what a row may write to lives in its own
    // folders.
    QTemporaryDir sources;
    const QString in =
        badfiles::ffmpeg(sources.filePath("in.mp4"),
                         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-f", "lavfi", "-i", "sine",
                          "-t", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    const QString song =
        badfiles::ffmpeg(sources.filePath("song.m4a"), {"-f", "lavfi", "-i", "sine", "-t", "2"});
    const QString photo = sources.filePath("photo.jpg");
    // Noise: no encoder makes a small movie of it.
    QImage picture(640, 480, QImage::Format_RGB32);
    // The fixed seed gives the same noise in each run.
    QRandomGenerator noise(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, noise.generate() | 0xff000000u);
    ASSERT_TRUE(picture.save(photo));
    ASSERT_FALSE(in.isEmpty() || song.isEmpty());
    // "nobody" reads the sources, writes the output folder and reads, not writes, the others.
    QFile::setPermissions(sources.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The whole set has to be open to others, since the folders belong to the user running the
    // tests while the child may be "nobody".
    const QFileDevice::Permissions everyone =
        readOnly | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir out, temporary;
        QFile::setPermissions(out.path(), everyone);
        QFile::setPermissions(temporary.path(), row.temporaryFolderUnwritable ? readOnly : everyone);
        const QString previous = out.filePath("previous.mp4");
        // Stands for a movie made earlier. Rows with {out} are told to replace this very file, so
        // a job that wrote straight into it would be caught by the comparison at the end.
        ASSERT_TRUE(QFile::copy(in, previous));
        QDir(out.path()).mkdir("locked");
        // Readable and enterable but not writable, so creating {unwritable} inside it fails while
        // its path still resolves.
        QFile::setPermissions(out.filePath("locked"), readOnly);
        QStringList arguments;
        for (const QString& argument : row.arguments)
            arguments << QString(argument)
                             .replace("{in}", in)
                             .replace("{photo}", photo)
                             .replace("{song}", song)
                             .replace("{out}", previous)
                             .replace("{new}", out.filePath("new.mp4"))
                             .replace("{picture}", out.filePath("frame.png"))
                             .replace("{unwritable}", out.filePath("locked/new.mp4"));
        robustness::Conditions conditions = row.conditions;
        // Points the child's temporary files at a folder of this row, where leftovers can be seen.
        // XDG_RUNTIME_DIR is removed so that it cannot offer another place the checks do not look
        // at.
        conditions.environment.insert("TMPDIR", temporary.path());
        conditions.environment.remove("XDG_RUNTIME_DIR");
        // Taken after the previous movie is in place, so the list to be matched holds
        // `previous.mp4`.
        const QStringList before = robustness::filesUnder(out.path());

        const clitest::CliRun run = robustness::runCli(arguments, conditions);
        // Past the size limit the kernel sends SIGXFSZ, which ends a process by default; the row
        // passes if the program survives that and reports the failed write itself.
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // Trimming drops the final newline, without which the last piece of the split would be
        // empty. Lines before the reason are allowed here.
        const QString lastLine = QString::fromUtf8(run.err).trimmed().split('\n').last();
        EXPECT_TRUE(lastLine.startsWith("wishreel-cli: ") && lastLine.contains(row.reason))
            << run.err.toStdString();
        // The listings hold names alone, so the contents of the previous movie are compared
        // separately below.
        EXPECT_EQ(robustness::filesUnder(out.path()).join(", ").toStdString(),
                  before.join(", ").toStdString());
        EXPECT_EQ(robustness::filesUnder(temporary.path()).join(", ").toStdString(), "");
        QFile kept(previous), original(in);
        // The previous movie began as a copy of `in`, so `in` serves as the record of its bytes.
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == original.readAll()) << "the previous movie changed";
    }
}

} // namespace
