// Odd and broken photos, movies and songs given to wishreel-cli: each is used
// or refused with exit code 2 and a reason, and a refused one changes nothing.
#include "BadFiles.h"
#include "ChildProcess.h"
#include "InkJpeg.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Maker = std::function<QString(const QString& folder)>;

// One input file and what the command must do with it. `make` gets the row's temporary folder and
// returns the path of the input; `check` runs for exit code 0 alone, and `reason` is read for
// refusals alone, so a used row leaves it "".
struct Row {
    const char* what;
    Maker make;
    int exitCode;                                       // 0: used; 2: refused
    const char* reason;                                 // a refusal's message names this
    const char* encoder{};                              // the ffmpeg encoder the file needs, if any
    std::function<void(const QString& output)> check{}; // what a used file's output must show
};

// BadFiles.cpp keeps its own such lists in an unnamed namespace, out of reach from here. These
// sources do not end by themselves either; `movie` adds the -t.
const QStringList testPattern = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30"};
const QStringList tone = {"-f", "lavfi", "-i", "sine=frequency=440"};

// `encoding` comes after the inputs and the duration, so its options apply to the output file.
QString movie(const QString& path, double seconds, const QStringList& encoding) {
    return badfiles::ffmpeg(path,
                            testPattern + tone + QStringList{"-t", QString::number(seconds)} + encoding);
}

using badfiles::h264Movie;

// Runs every row through one command. The folder holds a movie made before
// (`previous`), which a refused input must leave as it was: a command that
// is told to replace its output (-y) is pointed at it, the others at a new name.
class CliInputs : public ::testing::Test {
  protected:
    // For each row it makes the input and the earlier movie, lists the folder, runs the command
    // and then checks either the new output or that nothing changed. `replacesOutput` must agree
    // with `command`: true if it passes -y, false if not.
    void runTable(const std::vector<Row>& rows,
                  const std::function<QStringList(const QString& input, const QString& output)>& command,
                  bool replacesOutput) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            // Tested before anything is made, so a missing encoder skips this row and the others
            // still run.
            if (row.encoder && !badfiles::hasEncoder(row.encoder)) {
                std::cout << "[  SKIPPED ] " << row.what << ": ffmpeg lacks " << row.encoder << "\n";
                continue;
            }
            QTemporaryDir dir;
            const QString input = row.make(dir.path());
            // ASSERT returns from runTable, so a maker that fails ends the table; the EXPECT
            // checks below let the next rows run.
            ASSERT_FALSE(input.isEmpty());
            const QString previous = h264Movie(dir.filePath("previous.mp4"), 1);
            // Listed after `make` and the earlier movie, since a maker may leave helper files such
            // as `whole.mp4` that belong to the starting state.
            const QStringList before = clitest::folderListing(dir.path());
            // A refused row with -y gets `previous.mp4`, the file it could damage. A used row gets
            // `new.mp4`, so the size check below cannot be met by the earlier movie.
            const QString output =
                dir.filePath(row.exitCode != 0 && replacesOutput ? "previous.mp4" : "new.mp4");
            // The empty braces are default conditions: no size limit, the rights of the test
            // process and its environment.
            const clitest::CliRun run = robustness::runCli(command(input, output), {});
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
            if (row.exitCode == 0) {
                EXPECT_GT(QFileInfo(output).size(), 0);
                if (row.check) row.check(output);
            } else {
                EXPECT_TRUE(run.err.startsWith("wishreel-cli: ")) << run.err.toStdString();
                // One newline means the reason is the whole message, with no other line before or
                // after it.
                EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
                EXPECT_TRUE(run.err.contains(row.reason)) << run.err.toStdString();
                EXPECT_EQ(clitest::folderListing(dir.path()).join(", ").toStdString(),
                          before.join(", ").toStdString());
            }
        }
    }
};

TEST_F(CliInputs, PhotosToASlideshow) {
    std::vector<Row> rows;
    // Looks at the picture one second in. When the colours are wrong, the message prints in hex
    // the pixels at a quarter and three quarters of the width, the middle of each half.
    const auto redAndBlueFrame = [](const QString& movie) {
        const QImage frame = badfiles::frameOf(movie, 1);
        EXPECT_TRUE(inkjpeg::showsRedAndBlueHalves(frame))
            << "left " << std::hex << frame.pixel(frame.width() / 4, frame.height() / 2) << ", right "
            << frame.pixel(frame.width() * 3 / 4, frame.height() / 2);
    };
    // Turns the shared photo table into rows: a refusal text gives exit code 2 and that reason, a
    // null one gives 0 and "". "zero bytes" thus expects 2 and "not a picture", "grey" expects 0.
    for (const badfiles::PhotoCase& photo : badfiles::photoCases())
        rows.push_back({photo.what, photo.make, photo.refusal ? 2 : 0, photo.refusal ? photo.refusal : "",
                        nullptr,
                        photo.redAndBlue ? std::function<void(const QString&)>(redAndBlueFrame) : nullptr});
    runTable(
        rows,
        [](const QString& photo, const QString& output) {
            return QStringList{"render", photo, "--song", "none", "-y", "-o", output};
        },
        true);
}

TEST_F(CliInputs, MoviesToTrim) {
    // The two truncated movies fail at different points: without its index a movie cannot be
    // opened at all, while with the index first it opens and the missing media data has to be
    // noticed.
    const std::vector<Row> rows = {
        {"truncated, index at the end", [](const QString& d) { return badfiles::truncatedMovie(d, false); },
         2, "Cannot open"},
        {"truncated, index first", [](const QString& d) { return badfiles::truncatedMovie(d, true); }, 2,
         "truncated"},
        {"text named .mp4",
         [](const QString& d) { return badfiles::write(d + "/notes.mp4", "not a movie\n"); }, 2,
         "Cannot open"},
        {"sound only", badfiles::soundOnlyMovie, 2, "no pictures"},
        {"0.6 s", [](const QString& d) { return h264Movie(d + "/short.mp4", 0.6); }, 0, ""},
        {"HEVC",
         [](const QString& d) {
             return movie(d + "/hevc.mp4", 1, {"-c:v", "libx265", "-x265-params", "log-level=error"});
         },
         0, "", "libx265"},
        {"VP9",
         [](const QString& d) {
             return movie(d + "/vp9.webm", 1, {"-c:v", "libvpx-vp9"});
         },
         0, "", "libvpx-vp9"},
        {"10 bits a sample",
         [](const QString& d) {
             return movie(d + "/deep.mp4", 1, {"-c:v", "libx264", "-pix_fmt", "yuv420p10le"});
         },
         0, ""},
        {"variable frame rate",
         [](const QString& d) {
             // Keeps frame n when it is divisible by 3 or leaves 1 when divided by 5: 0, 1, 3, 6,
             // 9, 11, 12 and so on, so the gaps vary between 1 and 3 frames. The vfr mode keeps
             // these gaps instead of filling them with repeated frames.
             return movie(d + "/vfr.mp4", 2,
                          {"-vf", "select='not(mod(n\\,3))+eq(mod(n\\,5)\\,1)'", "-fps_mode", "vfr", "-c:v",
                           "libx264"});
         },
         0, ""},
        {"portrait phone movie",
         [](const QString& d) {
             // The stream is copied, so its pixels stay 320 x 240; the turn is asked for in the
             // metadata alone.
             return badfiles::ffmpeg(d + "/portrait.mp4", {"-i", h264Movie(d + "/upright.mp4", 1), "-c",
                                                           "copy", "-metadata:s:v:0", "rotate=90"});
         },
         0, ""},
    };
    runTable(
        rows,
        [](const QString& movie, const QString& output) {
            // The range ends at 0.5 s so that it fits inside the shortest movie of the table, 0.6
            // s.
            return QStringList{"trim", movie, "--from", "0", "--to", "0.5", "--square", "-o", output};
        },
        false);
}

TEST_F(CliInputs, SongsUnderAMovie) {
    const std::vector<Row> rows = {
        // An MP3 has no index: the part that is there is the song.
        {"truncated MP3",
         [](const QString& d) {
             return badfiles::truncated(
                 d + "/cut.mp3", badfiles::ffmpeg(d + "/whole.mp3", tone + QStringList{"-t", "3"}), 0.5);
         },
         0, ""},
        {"text named .mp3", [](const QString& d) { return badfiles::write(d + "/notes.mp3", "la la la\n"); },
         2, "Cannot open"},
        {"zero bytes", [](const QString& d) { return badfiles::write(d + "/empty.m4a", {}); }, 2,
         "Cannot open"},
    };
    runTable(
        rows,
        [](const QString& song, const QString& output) {
            // A maker returns the song alone, so the movie is found through the song's folder,
            // where runTable has put `previous.mp4` before it builds the command. Here that file
            // is an input that must stay unchanged.
            return QStringList{
                "music", QFileInfo(song).absolutePath() + "/previous.mp4", "--song", song, "-o", output};
        },
        false);
}

} // namespace

namespace {

// Every decoration whose file is missing from the resource bundle is refused
// by name before any work starts (a later --song overrides the first).
TEST(CliResources, AMissingResourceIsNamed) {
    // `options` are added to a render that would otherwise be valid, so the missing resource is
    // what it is refused for.
    struct Case {
        QStringList options;
        const char* reason;
    };
    const Case cases[] = {
        {{"--song", "Sunny"}, "no song named \"Sunny\""},
        {{"--frame", "2"}, "The frame picture frame2 is missing."},
        {{"--theme", "Rain"}, "The theme animation Rain is missing."},
        {{"--sticker", "Bday1@540,540"}, "The sticker picture Bday1 is missing."},
        {{"--filter", "2"}, "The look BD3 is missing."},
        {{"--glitter", "2"}, "The picture glitter2 is missing."},
    };
    QTemporaryDir dir, emptyBundle;
    const QString photo = clitest::writePhoto(dir.filePath("photo.png"), Qt::darkGreen);
    // Plain text will do as the earlier movie: it is the output to be replaced, not an input, and
    // a refused run must not touch it.
    const QString previous = badfiles::write(dir.filePath("previous.mp4"), "a movie made before");
    robustness::Conditions conditions;
    // Added to a copy of the test's own environment, replacing a value that may be set there, so
    // the program looks for its resources in an empty folder.
    conditions.environment.insert("WISHREEL_RESOURCES", emptyBundle.path());
    const QStringList before = clitest::folderListing(dir.path());
    for (const Case& c : cases) {
        // The row's options must follow `--song none`; the other way round "none" would win and
        // the missing song would not be asked for.
        const QStringList arguments =
            QStringList{"render", photo, "--song", "none"} + c.options + QStringList{"-y", "-o", previous};
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const clitest::CliRun run = robustness::runCli(arguments, conditions);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("wishreel-cli: ") && run.err.contains(c.reason))
            << run.err.toStdString();
        EXPECT_EQ(clitest::folderListing(dir.path()).join(", ").toStdString(),
                  before.join(", ").toStdString());
    }
}

} // namespace
