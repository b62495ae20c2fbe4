// Movies given to the trim screen through its movie picker: one it cannot trim
// is listed as unplayable and, picked all the same, refused with an alert; the
// movie picked before stays, Export still cuts it, and nothing else is written.
// A movie whose pictures start a few milliseconds late is described, cut and
// exported from its first picture.
#include "BadFiles.h"
#include "ChildProcess.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MoviePickerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "trim/VideoTrimViewController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The average brightness of a picture (0 to 255); a black picture is near 16 or below.
double brightness(const QImage& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            sum += qGray(picture.pixel(x, y));
    return sum / (((picture.height() + 3) / 4) * ((picture.width() + 3) / 4));
}

class TrimScreenInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The picker lists the Videos folder first: the home's, a private one.
        qputenv("HOME", data.path().toUtf8());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        window.show();
        ProgressHud::setHost(&window);
        home->presentViewController(trim, false);
    }
    void TearDown() override {
        ProgressHud::dismiss();
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("HOME", homeBefore);
    }
    // Opens the trim screen's movie picker on `folder`, waits for its rows and picks `movie`.
    // Returns the text its row showed.
    QString pickThroughThePicker(const QString& folder, const QString& movie, QImage* thumbnail = nullptr) {
        trim->selectVideoUrl();
        auto* picker = dynamic_cast<MoviePickerViewController*>(trim->presentedViewController());
        EXPECT_NE(picker, nullptr);
        if (!picker) return {};
        picker->showFolder(folder);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return picker->paths().contains(movie) && !picker->isLoading(); }, 30000));
        const QString text = picker->rowText(movie);
        const auto* list = picker->view()->findChild<QListWidget*>();
        for (int row = 0; thumbnail && list && row < list->count(); ++row)
            if (list->item(row)->text() == text) *thumbnail = list->item(row)->icon().pixmap(64).toImage();
        picker->pick(movie);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trim->isMakingFrames(); }, 20000));
        return text;
    }
    // The alert the screen shows: its message, answered and gone; empty when none shows.
    QString answerAlert() {
        if (!QTest::qWaitFor([&] { return dynamic_cast<Alert*>(trim->presentedViewController()); }, 60000))
            return {};
        auto* alert = dynamic_cast<Alert*>(trim->presentedViewController());
        const QString message = alert->message();
        alert->triggerAction(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return trim->presentedViewController() == nullptr; }, 5000));
        return message;
    }
    // Export with the range typed in; true when the trim ended and the share screen opened.
    bool exportRange(const QString& from, const QString& to) {
        trim->startTimeText->setText(from);
        trim->endTimeText->setText(to);
        trim->cropVideo();
        return QTest::qWaitFor([&] { return navigation->viewControllers().size() == 2; }, 60000);
    }

    QTemporaryDir data, movies;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME"), homeBefore = qgetenv("HOME");
    std::shared_ptr<ViewController> home = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(home);
    std::shared_ptr<VideoTrimViewController> trim = std::make_shared<VideoTrimViewController>();
    Window window{navigation};
};

TEST_F(TrimScreenInputs, AMovieItCannotTrimIsRefusedAndTheMovieBeforeStays) {
    const struct {
        const char* what;
        std::function<QString(const QString& folder)> make;
        const char* message;
    } rows[] = {
        {"truncated, index at the end", [](const QString& d) { return badfiles::truncatedMovie(d, false); },
         "This file cannot be played."},
        {"truncated, index first", [](const QString& d) { return badfiles::truncatedMovie(d, true); },
         "This file cannot be played."},
        {"text named .mp4",
         [](const QString& d) { return badfiles::write(d + "/notes.mp4", "not a movie\n"); },
         "This file cannot be played."},
        {"sound only", badfiles::soundOnlyMovie, "This file has no pictures to trim."},
    };
    const QString before = badfiles::h264Movie(movies.filePath("before.mp4"), 2);
    EXPECT_EQ(pickThroughThePicker(movies.path(), before), "before.mp4\n0:02");
    EXPECT_EQ(trim->url.path(), before);
    const QString trimmed = Paths::documentsDirectory() + "output/1.mp4";
    const QStringList temporary = robustness::filesUnder(Paths::temporaryDirectory());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir folder;
        const QString movie = row.make(folder.path());
        ASSERT_FALSE(movie.isEmpty());
        EXPECT_EQ(pickThroughThePicker(folder.path(), movie),
                  QFileInfo(movie).fileName() + "\ncannot be played");
        EXPECT_EQ(answerAlert(), row.message);
        EXPECT_EQ(trim->url.path(), before);
        EXPECT_TRUE(trim->cropButton->isVisible());
        EXPECT_FALSE(QFile::exists(trimmed));
        EXPECT_EQ(robustness::filesUnder(Paths::temporaryDirectory()), temporary);
    }
    // The screen goes on with the movie it had.
    ASSERT_TRUE(exportRange("0", "1"));
    EXPECT_EQ(trim->presentedViewController(), nullptr);
    EXPECT_EQ(badfiles::frameOf(trimmed, 0).size(), QSize(320, 240));
}

TEST_F(TrimScreenInputs, PicturesThatStartLateAreShownAndCutFromTheFirst) {
    const QString late = badfiles::lateStartingMovie(movies.path());
    ASSERT_FALSE(late.isEmpty());
    QImage thumbnail;
    EXPECT_EQ(pickThroughThePicker(movies.path(), late, &thumbnail), "late.mp4\n0:02");
    ASSERT_FALSE(thumbnail.isNull()) << "the picker shows the first picture";
    EXPECT_GT(brightness(thumbnail), 40);
    for (const QImage& frame : trim->frames())
        EXPECT_FALSE(frame.isNull());
    ASSERT_TRUE(exportRange("0", "1")) << answerAlert().toStdString();
    EXPECT_GT(brightness(badfiles::frameOf(Paths::documentsDirectory() + "output/1.mp4", 0)), 40);
}

// The command line's readers of a whole movie: a still at zero and an export.
TEST(LatePictures, StillsAndExportsBeginWithTheFirstPicture) {
    QTemporaryDir dir;
    const QString late = badfiles::lateStartingMovie(dir.path());
    ASSERT_FALSE(late.isEmpty());
    const QString still = dir.filePath("still.png"), exported = dir.filePath("exported.mp4");
    for (const QStringList& arguments : {QStringList{"frame", late, "--at", "0", "-o", still},
                                         QStringList{"export", late, "-o", exported}}) {
        const clitest::CliRun run = robustness::runCli(arguments, {});
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_GT(brightness(QImage(still)), 40);
    EXPECT_GT(brightness(badfiles::frameOf(exported, 0)), 40);
}

} // namespace
