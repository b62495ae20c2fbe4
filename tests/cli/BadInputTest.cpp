/*
 * Runs wishreel-cli and checks its contract with the caller: exit code, output streams and files
 * left behind. The fixture fills a temporary folder with valid and unusable inputs, then a table
 * of bad calls runs against it, with the folder's listing compared after each one. Help requests
 * go through the same runner but expect the opposite: exit code 0, text on standard output and a
 * silent standard error.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

// A folder with what the commands are given: two photos, a text file named like a
// photo, a movie and an existing output.
class BadInput : public ::testing::Test {
  protected:
    // Runs after the member initialisers have written the two photos and built the paths. The
    // order of the copies matters: existing.mp4 is copied from movie.mp4, which therefore has to
    // be there first.
    void SetUp() override {
        QFile text(notAPhoto);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
        text.close();
        ASSERT_TRUE(QFile::copy(fixtures::sharedFixture("colour.mp4").path(), movie));
        ASSERT_TRUE(QFile::copy(movie, existing));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Must stay the first member: members are initialised in the order of declaration, and path()
    // reads dir for those below. It is also destroyed last, which removes the folder.
    QTemporaryDir dir;
    const QString photo = clitest::writePhoto(path("a.jpg"), Qt::red);
    const QString otherPhoto = clitest::writePhoto(path("b.png"), Qt::blue);
    const QString notAPhoto = path("notes.jpg");
    const QString movie = path("movie.mp4");
    const QString existing = path("existing.mp4");
    const QString song = fixtures::sharedFixture("tone2s.m4a").path();
};

// Every unusable call exits with 2 and one line on standard error, and writes nothing.
TEST_F(BadInput, ExitsWithTwoAndOneLineAndWritesNothing) {
    const QString out = path("out.mp4");
    // The same valid photo sixteen times over, so that only the number of photos can be the reason
    // for refusal.
    QStringList sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen << photo;
    // The rows vary a working call in one respect where possible, so the exit code points at one
    // cause. For example, transition 41 is one past the range 0-40 that the help text states.
    const std::vector<QStringList> cases = {
        {},
        {"paint"},
        {"render", photo, otherPhoto, "--bogus", "-o", out},
        {"render", photo, otherPhoto, "-o"},
        {"render", photo, otherPhoto, "--transition", "Swirl", "-o", out},
        {"render", photo, otherPhoto, "--transition", "41", "-o", out},
        {"render", photo, otherPhoto, "--transition", "-1", "-o", out},
        {"render", photo, path("missing.jpg"), "-o", out},
        {"render", photo, notAPhoto, "-o", out},
        {"render", "-o", out},
        QStringList{"render"} + sixteen + QStringList{"-o", out},
        {"render", photo, otherPhoto},
        {"render", photo, otherPhoto, "-o", path("no/such/folder/out.mp4")},
        {"render", photo, otherPhoto, "-o", photo},
        {"render", photo, otherPhoto, "--song", "No Such Song", "-o", out},
        {"render", photo, otherPhoto, "--song", notAPhoto, "-o", out},
        {"export", movie, "--from", "abc", "-o", out},
        {"export", movie, "--from", "2", "--to", "1", "-o", out},
        {"export", movie, "--from", "60", "-o", out},
        {"export", movie, "--preset", "low", "-o", out},
        {"export", movie, "-o", existing},
        {"export", path("missing.mp4"), "-o", out},
        {"export", notAPhoto, "-o", out},
        {"frame", movie, "--at", "-1", "-o", path("out.png")},
        {"frame", movie, "--at", "3", "-o", path("out.png")},
        {"frame", movie, "-o", path("out.unknown")},
        {"frame", movie, "-o", movie},
        {"frame", photo, "-o", path("out.png")},
        {"probe", movie, movie},
        {"probe"},
        {"music", movie, "-o", out},
        {"music", movie, "--song", notAPhoto, "-o", out},
        {"music", movie, "--song", path("missing.mp3"), "-o", out},
        {"music", song, "--song", song, "-o", out},
        {"music", notAPhoto, "--song", song, "-o", out},
        {"music", movie, "--song", song, "-o", existing},
    };
    // Taken once, before the first call: a file that one call leaves behind also fails the
    // comparison for the calls after it, so the first failure reported is the one to look at.
    const QStringList before = clitest::folderListing(dir.path());
    for (const QStringList& arguments : cases) {
        const QString call = "wishreel-cli " + arguments.join(' ');
        const auto run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << call.toStdString();
        EXPECT_FALSE(run.crashed) << call.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << call.toStdString();
        EXPECT_TRUE(run.err.startsWith("wishreel-cli: "))
            << call.toStdString() << ": " << run.err.toStdString();
        // One newline together with the prefix checked above means a single complete line; a usage
        // text printed after the message would fail here.
        EXPECT_EQ(run.err.count('\n'), 1) << call.toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(clitest::folderListing(dir.path()), before) << call.toStdString();
    }
}

// Each command describes its options; the program lists its commands.
TEST(Help, DescribesEveryCommand) {
    // usage must open the output, while mentions may appear anywhere in it.
    struct Case {
        QStringList arguments;
        QString usage;
        QStringList mentions;
    };
    // Both spellings, --help and -h, occur among the rows. Limits such as "0-40" and "1080 x 1080"
    // are matched as literal text, so rewording the help means changing them here.
    const Case cases[] = {
        {{"--help"}, "Usage: wishreel-cli COMMAND", {"probe", "export", "frame", "render"}},
        {{"probe", "--help"}, "Usage: wishreel-cli probe FILE", {"FILE"}},
        {{"export", "-h"},
         "Usage: wishreel-cli export IN -o OUT",
         {"--from", "--to", "--preset", "--network", "--upright", "--json"}},
        {{"frame", "--help"},
         "Usage: wishreel-cli frame IN --at S -o OUT.png",
         {"--at", "--upright", "--json"}},
        {{"render", "--help"},
         "Usage: wishreel-cli render (PHOTO... | --project GREETING.json) -o OUT.mp4",
         {"--transition", "--song", "--json", "--save-project", "0-40", "2 s", "1 s", "1080 x 1080"}},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // The output arrives as bytes and is decoded as UTF-8 before the text is searched.
        const QString text = QString::fromUtf8(run.out);
        EXPECT_TRUE(text.startsWith(c.usage)) << text.toStdString();
        for (const QString& mention : c.mentions)
            EXPECT_TRUE(text.contains(mention))
                << c.arguments.join(' ').toStdString() << " lacks " << mention.toStdString();
    }
}

} // namespace
