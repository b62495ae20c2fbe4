/*
 * Tests the movie picker on a temporary folder, with a describe function passed in so that no
 * video is decoded. Listing finishes in the background, so tests run the event loop before looking
 * at rows. The delegate's answers are collected in a vector, which shows both their values and how
 * many came.
 */
#include "platform/ui/MoviePickerViewController.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class MoviePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Empty files are enough, since describe goes by the name. The upper-case extension must
        // be listed, and the text file and the photo left out.
        for (const char* name : {"a.mp4", "b.MOV", "broken.mkv", "notes.txt", "photo.jpg"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Movies named "broken" cannot be played; the others last 75 s and show red.
    MoviePickerViewController::Describe describe = [this](const QString& path) {
        if (QThread::currentThread() == qApp->thread()) ++describedOnGuiThread;
        MoviePickerViewController::Description description;
        // Returned without a frame or a length, which the row reports as "cannot be played".
        if (QFileInfo(path).baseName() == "broken") return description;
        description.firstFrame = QImage(160, 90, QImage::Format_RGB32);
        description.firstFrame.fill(Qt::red);
        // Shown as 1:15: one minute and 15 seconds, with the fraction dropped.
        description.seconds = 75.4;
        return description;
    };
    QTemporaryDir dir;
    std::atomic<int> describedOnGuiThread = 0;
};

TEST_F(MoviePickerTest, ListsMoviesWithTheirLengthsMadeInTheBackground) {
    MoviePickerViewController picker(describe);
    picker.showFolder(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.isLoading(); }, 5000));
    EXPECT_EQ(picker.paths(),
              (QStringList{dir.filePath("a.mp4"), dir.filePath("b.MOV"), dir.filePath("broken.mkv")}));
    EXPECT_EQ(picker.rowText(dir.filePath("a.mp4")), "a.mp4\n1:15");
    EXPECT_EQ(picker.rowText(dir.filePath("broken.mkv")), "broken.mkv\ncannot be played");
    EXPECT_EQ(describedOnGuiThread, 0);
}

TEST_F(MoviePickerTest, CancellingAnswersNone) {
    MoviePickerViewController picker(describe);
    std::vector<std::optional<QString>> answers;
    picker.delegate = [&](MoviePickerViewController*, std::optional<QString> path) {
        answers.push_back(path);
    };
    // Cancelling answers with an empty optional, so the delegate can tell it from a chosen path.
    picker.cancel();
    EXPECT_EQ(answers, (std::vector<std::optional<QString>>{std::nullopt}));
}

TEST_F(MoviePickerTest, PickingAnswersTheDelegateOnce) {
    MoviePickerViewController picker(describe);
    std::vector<std::optional<QString>> answers;
    picker.delegate = [&](MoviePickerViewController*, std::optional<QString> path) {
        answers.push_back(path);
    };
    picker.showFolder(dir.path());
    picker.pick(dir.filePath("a.mp4"));
    // The first pick settles the answer; this one and the cancel after it must add nothing.
    picker.pick(dir.filePath("b.MOV"));
    picker.cancel();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], dir.filePath("a.mp4"));
    EXPECT_FALSE(picker.isLoading()); // picking stopped the listing; nothing arrives later
    // Gives a late background result time to be delivered before the list is checked to be still
    // empty.
    QTest::qWait(50);
    EXPECT_TRUE(picker.paths().isEmpty());
}

} // namespace
