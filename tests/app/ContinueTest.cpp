// Nothing is lost when the app dies: a child process decorating a greeting is killed
// (SIGKILL) mid-way, and the next start continues the same greeting from the home
// screen. Photos gone since are named and left out; an autosave that cannot be read
// never stops the start; a new slideshow asks before it replaces the unfinished one.
#include "app/HomeViewController.h"
#include "app/MainStoryboard.h"
#include "editor/ItemCells.h"
#include "editor/VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "greeting/GreetingFile.h"
#include "platform/ui/Alert.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// These two names carry the shared folder and the photo paths, joined by newlines, into the
// child's environment. Parent and child must use the same data folder, or the next start would
// find nothing to continue.
constexpr auto childDataVariable = "WISHREEL_TEST_CHILD_DATA";
constexpr auto childPhotosVariable = "WISHREEL_TEST_CHILD_PHOTOS";
// Marks the child's line that holds the greeting, as the test runner prints lines of its own
// around it. The parent cuts off exactly this many characters, trailing space included, before
// decoding.
constexpr auto decoratedLine = "DECORATED ";

// The app's screens in a window, as at start.
struct App {
    // Tests set the data folder and lay down the autosave before building an App, since they look
    // for the continue button or an alert right afterwards.
    App() {
        MainStoryboard::registerAll();
        auto homeScreen = std::make_shared<HomeViewController>();
        home = homeScreen.get();
        nav = std::make_shared<NavigationController>(homeScreen);
        window = std::make_unique<Window>(nav);
        window->show();
    }
    // Null unless the stack holds exactly the home screen and an editor on top, so it can be
    // polled while the push is still to come.
    VideoViewController* editor() const {
        return nav->viewControllers().size() == 2
                   ? dynamic_cast<VideoViewController*>(nav->topViewController())
                   : nullptr;
    }
    // Waits for the editor, its first movie and its overlay.
    VideoViewController* editorReady() const {
        // editor() is asked first because it is null until the push; the short circuit keeps the
        // player from being read through it. The two minutes leave room for rendering the movie.
        if (!QTest::qWaitFor([&] { return editor() && editor()->player && !ProgressHud::isVisible(); },
                             120000))
            return nullptr;
        if (!QTest::qWaitFor([&] { return editor()->overlayView != nullptr; }, 5000)) return nullptr;
        QTest::qWait(400); // the push slides in
        return editor();
    }
    QAbstractButton* button(const char* name) const {
        return editor()->view()->findChild<QAbstractButton*>(name);
    }
    // The strip's item `index`, once the panel has built its strip and the strip has the item.
    ThumbnailButton* item(const char* strip, int index) const {
        ThumbnailButton* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // The strip is looked up again at each poll, as the panel may not have built it
                // yet. Items are matched by tag, so their place among the subviews does not
                // matter. After five seconds without a match the result is null.
                if (auto* s = editor()->view()->findChild<ScrollStrip*>(strip))
                    for (QWidget* w : s->subviews())
                        if (auto* b = dynamic_cast<ThumbnailButton*>(w); b && ViewTags::tag(b) == index)
                            found = b;
                return found != nullptr;
            },
            5000);
        return found;
    }
    void openMenu(int item) const {
        // The cast is unchecked: the main collection must hold MainBtnsCell cells at the items
        // asked for.
        static_cast<MainBtnsCell*>(editor()->mainCollection->cellForItem(item))->click();
    }
    Alert* alertOver(ViewController& screen) const {
        // Null also when something other than an alert is presented, so a photo picker fails a
        // check that expects a question.
        return dynamic_cast<Alert*>(screen.presentedViewController());
    }

    HomeViewController* home = nullptr;
    std::shared_ptr<NavigationController> nav;
    // Declared after nav, so it is destroyed first, while nav still holds the screens.
    std::unique_ptr<Window> window;
};

// Gives each test fresh data, photo and temporary folders, which QTemporaryDir deletes afterwards,
// so an autosave from one test cannot reach the next.
class ContinueGreeting : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && photos.isValid() && tmp.isValid());
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("TMPDIR", tmp.path().toUtf8());
        for (int i = 0; i < 3; ++i) {
            QImage photo(160, 120, QImage::Format_RGB32);
            // Hues 0, 90 and 180 for the three photos, so they differ from one another.
            photo.fill(QColor::fromHsv(i * 90, 200, 220));
            ASSERT_TRUE(photo.save(photo_(i)));
        }
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousData); }
    QString photo_(int i) const { return photos.filePath(QString("photo%1.png").arg(i)); }

    QTemporaryDir data, photos, tmp;
    QByteArray previousData;
};

} // namespace

// Run only as the child of the test below: opens the editor on the photos, decorates, says so with the
// greeting it shows, and waits to be killed.
TEST(ContinueGreetingChild, DISABLED_DecorateUntilKilled) {
    // Set before App is built, so the autosave lands in the folder the parent reads later.
    qputenv("XDG_DATA_HOME", qgetenv(childDataVariable));
    App app;
    std::vector<std::shared_ptr<ItemProvider>> files;
    for (const QString& path : QString::fromUtf8(qgetenv(childPhotosVariable)).split('\n'))
        files.push_back(std::make_shared<FileItemProvider>(path));
    // openEditor is called directly, past slideShowBtn and the picker, so the tag that a pick
    // leaves on the home screen is set by hand.
    app.home->btnTag = 1;
    app.home->openEditor(std::move(files), Greeting{});
    VideoViewController* editor = app.editorReady();
    ASSERT_NE(editor, nullptr);

    // The comma operator runs the steps from left to right: open the panel, wait for its item and
    // click it, then close the panel before the next one opens.
    app.openMenu(1), app.item("frameScrollView", 3)->click(), app.button("frameCloseBtn")->click();
    app.openMenu(2), app.item("themeScrollView", 6)->click(), app.button("themeDone")->click();
    app.openMenu(4), app.item("filterScrollView", 2)->click(), app.button("filterDoneBtn")->click();
    app.openMenu(5);
    editor->view()->findChild<CollectionView*>("stickerCollection")->cellForItem(4)->click();
    app.button("stickerCross")->click();
    // The keys go straight to the selected sticker, so closing the sticker panel must leave it
    // selected.
    QTest::keyClick(editor->selectedStickerView(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(editor->selectedStickerView(), Qt::Key_R);
    app.openMenu(6);
    // The Ł checks that text outside ASCII survives the JSON and the autosave.
    editor->view()->findChild<QTextEdit*>("textBox")->setPlainText("Happy day Łukasz");
    app.button("textviewdoneBtn")->click();
    app.button("txtAdjustDone")->click();
    // The parent kills this process as soon as it reads the line below, so the last change needs
    // its time to be saved first.
    QTest::qWait(400);

    // Base64 keeps the JSON on a single line, whatever line breaks it contains, so the parent can
    // split the output at newlines.
    std::printf("%s%s\n", decoratedLine, GreetingFile::toJson(editor->greeting).toBase64().constData());
    // Output to a pipe is buffered; unflushed, the line would stay here while the parent waits for
    // it.
    std::fflush(stdout);
    QTest::qWait(600000); // killed long before
}

TEST_F(ContinueGreeting, KilledWhileDecoratingTheSameGreetingContinues) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childDataVariable, data.path());
    environment.insert(childPhotosVariable, QStringList{photo_(0), photo_(1), photo_(2)}.join('\n'));
    child.setProcessEnvironment(environment);
    // Starts this same test program again. The filter picks the child test alone, and the second
    // flag is needed because the runner skips DISABLED_ tests by default.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ContinueGreetingChild.DISABLED_DecorateUntilKilled",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said, decorated;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += child.readAllStandardOutput();
            // Output arrives in pieces, and the last one may be cut off. With "DECORATED eyJ" so
            // far, the line matches the marker but not with a newline after it, so it is left for
            // a later poll instead of being decoded half complete.
            for (const QByteArray& line : said.split('\n'))
                if (line.startsWith(decoratedLine) && said.contains(line + '\n'))
                    decorated = QByteArray::fromBase64(line.mid(int(strlen(decoratedLine))));
            // A child that ends early also stops the wait; the check on decorated below then fails
            // at once and shows what the child printed.
            return !decorated.isEmpty() || child.state() == QProcess::NotRunning;
        },
        240000))
        << "the child never finished decorating";
    ASSERT_FALSE(decorated.isEmpty()) << said.toStdString() << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    // Proves that the signal ended the child, not an orderly exit that could have saved on the way
    // out.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const Result<Greeting> expected = GreetingFile::fromJson(decorated, QDir());
    ASSERT_TRUE(expected) << expected.error().toStdString();
    // Without these checks, decorations that did not take in the child would go unnoticed: two
    // bare greetings would compare equal.
    ASSERT_FALSE(expected->frame.isEmpty());
    ASSERT_EQ(expected->stickers.size(), 1u);
    ASSERT_EQ(expected->captions.size(), 1u);

    // The next start.
    App app;
    ASSERT_TRUE(app.home->continueButton && app.home->continueButton->isVisible());
    EXPECT_EQ(app.home->continueButton->accessibleName(), "Continue your greeting");
    QDir().mkpath("/tmp/wishreel-shots");
    app.window->grab().toImage().save("/tmp/wishreel-shots/home-continue.png");
    app.home->continueButton->click();
    VideoViewController* editor = app.editorReady();
    ASSERT_NE(editor, nullptr);
    // Comparing the JSON covers every field the file format writes; the checks after it look at
    // what the editor actually shows.
    EXPECT_EQ(GreetingFile::toJson(editor->greeting), GreetingFile::toJson(*expected)) << "the same greeting";
    EXPECT_EQ(editor->imgArray.size(), 3);
    EXPECT_FALSE(editor->frameImgView->image().isNull()) << "shown at once";
    EXPECT_EQ(editor->gifImgView->gifName(), expected->theme);
    EXPECT_EQ(editor->filterPanel->shownLook(), expected->look);
    // One sticker and one caption, both shown as StickerView, make 1 + 1 = 2; hidden ones are not
    // counted.
    int items = 0;
    for (QObject* child : editor->overlayView->children())
        if (auto* s = dynamic_cast<StickerView*>(child); s && !s->isHidden()) ++items;
    EXPECT_EQ(items, 2);

    // Back home; a photo goes away; continuing again names it and keeps the rest.
    editor->backBtn();
    QTest::qWait(500);
    ASSERT_TRUE(app.home->continueButton->isVisible());
    // The middle photo goes, so photos 0 and 2 must remain in that order, with all decorations as
    // before.
    ASSERT_TRUE(QFile::remove(photo_(1)));
    app.home->continueButton->click();
    editor = app.editorReady();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.alertOver(*editor) != nullptr; }, 5000));
    EXPECT_TRUE(app.alertOver(*editor)->message().contains(photo_(1)));
    Greeting lessOne = *expected;
    lessOne.photos.erase(lessOne.photos.begin() + 1);
    EXPECT_EQ(GreetingFile::toJson(editor->greeting), GreetingFile::toJson(lessOne));
    EXPECT_EQ(editor->imgArray.size(), 2);
}

TEST_F(ContinueGreeting, ANewSlideshowAsksBeforeReplacingTheUnfinishedOne) {
    Greeting unfinished;
    unfinished.photos = {{photo_(0), {}}};
    unfinished.frame = "frame2";
    ASSERT_TRUE(GreetingAutosave::save(unfinished));
    App app;
    app.home->slideShowBtn();
    Alert* ask = app.alertOver(*app.home);
    ASSERT_NE(ask, nullptr) << "asked first, no picker";
    EXPECT_EQ(ask->title(), "Start a new greeting?");
    // Dismissed without triggering either action, so no choice has been made: no picker may follow
    // and the autosave must stay.
    ask->dismissViewControllerAnimated(false);
    QTest::qWait(100);
    EXPECT_EQ(app.home->presentedViewController(), nullptr);
    EXPECT_TRUE(GreetingAutosave::exists()) << "kept until a new greeting replaces it";
}

TEST_F(ContinueGreeting, AnUnreadableAutosaveNeverStopsTheStart) {
    {
        // The JSON stops inside the photos array, as a write cut short would leave it. The block
        // closes the file, and so flushes it, before the app starts.
        QFile file(GreetingAutosave::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"wishreel-greeting\", \"version\": 1, \"photos\": [");
    }
    App app;
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.alertOver(*app.home) != nullptr; }, 5000));
    Alert* told = app.alertOver(*app.home);
    EXPECT_EQ(told->title(), "Your unfinished greeting");
    EXPECT_TRUE(told->message().contains("could not be restored"));
    EXPECT_FALSE(app.home->continueButton->isVisible());
    // The file has left its usual place, so the next start will not stumble over it, yet one
    // renamed copy remains.
    EXPECT_FALSE(GreetingAutosave::exists());
    EXPECT_EQ(QDir(data.path() + "/wishreel").entryList({"unfinished-greeting.unreadable-*"}).size(), 1)
        << "kept aside";
}
