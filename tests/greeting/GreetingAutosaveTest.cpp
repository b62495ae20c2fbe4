// The autosave of the greeting being made: written whole and read back the same,
// photos (and an own song) that have gone since left out and named, and a file that
// cannot be used set aside with the reason, never deleted.
#include "greeting/GreetingAutosave.h"
#include "greeting/GreetingFile.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the autosave against real files in temporary folders. Before each test the fixture points
// XDG_DATA_HOME at one folder, where the autosave then lives, and writes small files named like
// photos and a song into another. The tests save a greeting, change the autosave or the files it
// names, and restore it, checking the returned greeting or error as well as what is left on disk.
// The variable belongs to the whole process, so it is set before the first GreetingAutosave call
// and put back afterwards.
class GreetingAutosaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && photos.isValid());
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "song.mp3"}) {
            QFile file(photos.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a file");
        }
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousData); }

    // b.jpg alone has a crop and the song keeps its default, so a test can remove a file or add an
    // own song and tell exactly what changed.
    Greeting decorated() const {
        Greeting g;
        g.photos = {{photos.filePath("a.jpg"), {}},
                    {photos.filePath("b.jpg"), QRectF(0, 0.1, 1, 0.75)},
                    {photos.filePath("c.jpg"), {}}};
        g.transition = 12;
        g.frame = "frame3";
        g.look = "BD7";
        Greeting::Sticker sticker;
        sticker.name = "Bday4";
        sticker.placement = {{0.3, 0.7}, 15, true};
        g.stickers = {sticker};
        Greeting::Caption caption;
        caption.text = "Happy day Łukasz";
        caption.order = 1;
        g.captions = {caption};
        return g;
    }
    // QDir sorts by name unless told otherwise, so last() on this list gives the greatest name.
    QStringList setAside() const {
        return QDir(data.path() + "/wishreel").entryList({"unfinished-greeting.unreadable-*"}, QDir::Files);
    }

    QTemporaryDir data, photos;
    QByteArray previousData;
};

TEST_F(GreetingAutosaveTest, KeepsTheGreetingUntilItIsFinished) {
    EXPECT_FALSE(GreetingAutosave::exists());
    EXPECT_EQ(GreetingAutosave::path(), data.path() + "/wishreel/unfinished-greeting.json");
    const Greeting greeting = decorated();
    ASSERT_TRUE(GreetingAutosave::save(greeting));
    ASSERT_TRUE(GreetingAutosave::exists());
    const auto restored = GreetingAutosave::restore();
    ASSERT_TRUE(restored) << restored.error().toStdString();
    EXPECT_EQ(restored->greeting, greeting);
    EXPECT_TRUE(restored->vanished.isEmpty());
    // Hidden files are listed too, because a temporary file's name may begin with a dot.
    EXPECT_TRUE(QDir(data.path() + "/wishreel").entryList({"*.tmp*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "written whole, nothing left beside it";

    GreetingAutosave::finish();
    EXPECT_FALSE(GreetingAutosave::exists());
}

TEST_F(GreetingAutosaveTest, FilesGoneSinceAreLeftOutAndNamed) {
    Greeting greeting = decorated();
    greeting.songFile = photos.filePath("song.mp3");
    ASSERT_TRUE(GreetingAutosave::save(greeting));
    ASSERT_TRUE(QFile::remove(photos.filePath("b.jpg")));
    ASSERT_TRUE(QFile::remove(photos.filePath("song.mp3")));

    const auto restored = GreetingAutosave::restore();
    ASSERT_TRUE(restored) << restored.error().toStdString();
    // The order matters to this comparison: vanished photos first, then the song.
    EXPECT_EQ(restored->vanished, QStringList({photos.filePath("b.jpg"), photos.filePath("song.mp3")}));
    Greeting expected = decorated();
    // Index 1 is b.jpg, the photo removed above; its crop goes with it.
    expected.photos.erase(expected.photos.begin() + 1);
    EXPECT_EQ(restored->greeting.photos, expected.photos) << "the others keep their order and crops";
    EXPECT_EQ(restored->greeting.songFile, QString());
    EXPECT_EQ(restored->greeting.song, Greeting{}.song) << "the catalogue song stands in";
    EXPECT_EQ(restored->greeting.stickers, expected.stickers);
    EXPECT_EQ(restored->greeting.captions, expected.captions);
    EXPECT_TRUE(GreetingAutosave::exists()) << "kept until the greeting is saved again";
}

TEST_F(GreetingAutosaveTest, AFileThatCannotBeUsedIsSetAsideWithTheReason) {
    const QByteArray whole = GreetingFile::toJson(decorated());
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    } cases[] = {
        {"cut short by a power loss",
         [&] {
             // QFile creates no folders, and this case saves nothing first, so the folder of
             // path() has to exist by now.
             QFile file(GreetingAutosave::path());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(whole.left(whole.size() / 2));
         },
         "could not be restored"},
        {"edited by hand into another format",
         [&] {
             QFile file(GreetingAutosave::path());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(whole).replace("wishreel-greeting", "something-else"));
         },
         "format"},
        {"every photo gone",
         [&] {
             // This case removes the photos for the rest of the test, so it has to stay last: a
             // case after it that needs them would fail for the wrong reason.
             ASSERT_TRUE(GreetingAutosave::save(decorated()));
             for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
                 QFile::remove(photos.filePath(name));
         },
         "none of its photos are there any more"},
    };
    // Files set aside pile up in the same data folder, so the expected count goes 1, 2, 3 over the
    // cases. A set-aside file that replaced the previous one would leave the count unchanged and
    // fail.
    int asideBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const auto restored = GreetingAutosave::restore();
        ASSERT_FALSE(restored);
        EXPECT_TRUE(restored.error().contains(c.reason)) << restored.error().toStdString();
        EXPECT_FALSE(GreetingAutosave::exists()) << "out of the way: the next start is a normal one";
        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), asideBefore + 1) << "kept, not deleted";
        // The first 30 characters are "unfinished-greeting.unreadable", the part before the dash,
        // so the check does not depend on how the name ends.
        EXPECT_TRUE(restored.error().contains(aside.last().left(30))) << "the message says where it went";
        ++asideBefore;
    }
}

} // namespace
