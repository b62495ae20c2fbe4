// The habits every command shares: an existing output is refused (exit 2, one
// line, the file untouched) unless -y is given, an input is never an output,
// progress written to a log has no carriage returns, and --help and the manual
// tell the exit codes and every option.
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// Each of these is run with --help and looked up in the manual. probe is listed here but not among
// the fixture's commands, which are those run with an output path.
const QStringList commandNames = {"probe", "export", "frame", "render", "music", "trim", "filter"};

// One run of a command that writes a file, kept as a template so each test can aim it at a folder
// of its own.
struct WritingCommand {
    const char* what;
    // {in} stands for the command's input file, {out} for the file it writes.
    QStringList arguments;
    const char* outputName;
    // When set, a run without --quiet must print at least one progress line. When not set, any
    // lines it does print must still have the progress form.
    bool reportsProgress;
};

// A file that cannot be opened gives an empty array, so a missing file never passes for one with
// known, non-empty contents.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Supplies a photo, a song and a movie, and the table of commands that the tests loop over. SetUp
// fills in the paths; the table holds only placeholders, which argumentsOf resolves when a test
// asks for them.
class OutputRules : public ::testing::Test {
  protected:
    void SetUp() override {
        photo = clitest::writePhoto(sources.filePath("photo.png"), Qt::red);
        song = fixtures::sharedFixture("tone2s.m4a").path();
        movie = fixtures::sharedFixture("colour.mp4").path();
    }

    // Fills in {photo}, {movie}, {song} and {out}; other arguments pass unchanged. Each argument
    // is copied first because replace() edits the string in place and the table is const.
    QStringList argumentsOf(const WritingCommand& command, const QString& output) const {
        QStringList arguments;
        for (const QString& argument : command.arguments)
            arguments << QString(argument)
                             .replace("{photo}", photo)
                             .replace("{movie}", movie)
                             .replace("{song}", song)
                             .replace("{out}", output);
        return arguments;
    }

    QTemporaryDir sources;
    QString photo, song, movie;
    // An entry here puts a command under all the tests of this fixture at once. render has two
    // entries because it can write a movie or a project file.
    const std::vector<WritingCommand> commands = {
        {"render",
         {"render", "{photo}", "--song", "none", "--crop", "centre", "-o", "{out}"},
         "out.mp4",
         true},
        {"render --save-project",
         {"render", "{photo}", "--song", "{song}", "--save-project", "{out}"},
         "out.json",
         false},
        {"filter", {"filter", "{movie}", "--look", "2", "-o", "{out}"}, "out.mp4", true},
        {"music", {"music", "{movie}", "--song", "{song}", "-o", "{out}"}, "out.mp4", true},
        {"trim", {"trim", "{movie}", "--from", "0", "--to", "1", "-o", "{out}"}, "out.mp4", true},
        {"export", {"export", "{movie}", "-o", "{out}"}, "out.mp4", true},
        {"frame", {"frame", "{movie}", "--at", "1", "-o", "{out}"}, "out.png", false},
    };
};

TEST_F(OutputRules, AnExistingOutputIsReplacedOnlyWithOverwrite) {
    const QByteArray previous = "a file made before";
    for (const WritingCommand& command : commands) {
        SCOPED_TRACE(command.what);
        QTemporaryDir dir;
        const QString output = dir.filePath(command.outputName);
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
        file.close();
        // Taken before the run: a command that wrote the same bytes again would pass the check of
        // the contents but not the one of the time.
        const QDateTime modified = QFileInfo(output).lastModified();

        const clitest::CliRun refused = runCli(argumentsOf(command, output));
        EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.startsWith("wishreel-cli: ") && refused.err.contains("already exists"))
            << refused.err.toStdString();
        EXPECT_EQ(refused.err.count('\n'), 1) << refused.err.toStdString();
        EXPECT_EQ(contents(output), previous);
        EXPECT_EQ(QFileInfo(output).lastModified(), modified);
        // The one entry is the output itself. The listing includes hidden files, so a temporary
        // file left by the refused run would count too.
        EXPECT_EQ(clitest::folderListing(dir.path()).size(), 1);

        // Both spellings must replace the file. Each pass ends by writing the old bytes back, so
        // the second one also starts from an existing file with known contents.
        for (const char* overwrite : {"-y", "--overwrite"}) {
            const clitest::CliRun replaced = runCli(argumentsOf(command, output) << overwrite);
            EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
            // `previous` is 18 bytes long, so anything the commands really write is larger, the
            // project file included.
            EXPECT_GT(QFileInfo(output).size(), previous.size());
            EXPECT_NE(contents(output), previous);
            EXPECT_EQ(clitest::folderListing(dir.path()).size(), 1) << "a temporary file stayed";
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
            file.close();
        }
    }
}

TEST_F(OutputRules, AnInputIsNeverTheOutputEvenWithOverwrite) {
    for (const WritingCommand& command : commands) {
        SCOPED_TRACE(command.what);
        QTemporaryDir dir;
        // A copy of the input under another name, then named as both input and output
        // through a link, so the names differ and the file is the same.
        const QString source = command.arguments.contains("{movie}") ? movie : photo;
        const QString input = dir.filePath("in." + QFileInfo(source).suffix());
        ASSERT_TRUE(QFile::copy(source, input));
        const QString link = dir.filePath("link");
        ASSERT_TRUE(QFile::link(input, link));
        const QByteArray before = contents(input);
        // The link exists, so without -y the command could be refused for that alone. With it, the
        // refusal has to come from the comparison with the input.
        QStringList arguments = argumentsOf(command, link) << "-y";
        // argumentsOf filled in the shared file's path, which is exchanged here for the copy. The
        // output stays the link, whose path does not contain the source's.
        arguments.replaceInStrings(source, input);

        const clitest::CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("is an input file")) << run.err.toStdString();
        EXPECT_EQ(contents(input), before);
    }
}

TEST_F(OutputRules, ProgressInALogIsPlainLinesOrNothingWhenQuiet) {
    // A label, a colon and a full tenth: "name: 30%" matches, "name: 35%" and "name: 0%" do not.
    const QRegularExpression progressLine("^[^\\r\\n]+: (10|20|30|40|50|60|70|80|90|100)%$");
    for (const WritingCommand& command : commands) {
        SCOPED_TRACE(command.what);
        QTemporaryDir dir;
        // Standard error is a pipe here, as in a log.
        const clitest::CliRun run = runCli(argumentsOf(command, dir.filePath(command.outputName)));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains('\r'));
        // Empty parts are dropped, so a command that prints nothing gives no lines and passes the
        // loop below.
        const QStringList lines = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines)
            EXPECT_TRUE(progressLine.match(line).hasMatch()) << line.toStdString();
        if (command.reportsProgress) {
            EXPECT_GE(lines.size(), 1);
            // Ten tenths for each of up to three jobs in one command, so 30 lines at most.
            EXPECT_LE(lines.size(), 10 * 3) << "more than a line per tenth of each job";
        }

        // The output needs another name: the file of the first run is still there and would be
        // refused.
        const clitest::CliRun quiet =
            runCli(argumentsOf(command, dir.filePath(QString("quiet-") + command.outputName)) << "--quiet");
        ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
        EXPECT_EQ(quiet.err, "");
    }
}

TEST(CommandHelp, ListsTheExitCodesAndTheManualEveryOption) {
    QFile manualFile(WISHREEL_MANUAL);
    ASSERT_TRUE(manualFile.open(QIODevice::ReadOnly));
    // The manual writes a hyphen as \-.
    const QString manual = QString::fromUtf8(manualFile.readAll()).replace("\\-", "-");
    // Captures the name without its dashes: "--save-project" gives "save-project".
    const QRegularExpression longOption("--([a-z][a-z-]*)");
    for (const QString& name : commandNames) {
        SCOPED_TRACE(name.toStdString());
        const clitest::CliRun help = runCli({name, "--help"});
        ASSERT_EQ(help.exitCode, 0);
        const QString text = QString::fromUtf8(help.out);
        EXPECT_TRUE(text.contains("Exit codes:")) << text.toStdString();
        // The spaces belong to the search, so a digit elsewhere in the help does not pass for an
        // entry in the list of codes.
        for (const char* code : {"  0  ", "  1  ", "  2  "})
            EXPECT_TRUE(text.contains(code)) << code;
        // .SS starts a subsection in the source of a man page.
        EXPECT_TRUE(manual.contains(".SS " + name)) << "the manual has no section for " << name.toStdString();
        // The check goes one way: what the help names must be in the manual, while the manual may
        // name more.
        for (const QRegularExpressionMatch& option : longOption.globalMatch(text))
            EXPECT_TRUE(manual.contains("--" + option.captured(1)))
                << "the manual does not name --" << option.captured(1).toStdString();
    }
}

} // namespace
