/*
 * Drives the home screen in a window and checks where a pick of photos, a cancelled or unusable
 * pick and the trim button lead, and which background a screen height gets. The fixture builds a
 * new screen stack for each test; pick() opens the picker and hands ready-made results to its
 * delegate. Loads finish on other threads, so tests poll until editor() returns the opened editor
 * or an alert appears. FakeProvider supplies delays, failures and a shared clock, which SetUp must
 * start before a timed pick.
 */
#include "FakeProvider.h"
#include "app/HomeViewController.h"
#include "app/MainStoryboard.h"
#include "editor/VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "trim/VideoTrimViewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

namespace {
class HomeFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        MainStoryboard::registerAll();
        GreetingAutosave::finish(); // each test starts with nothing unfinished
        auto homeScreen = std::make_shared<HomeViewController>();
        home = homeScreen.get();
        nav = std::make_shared<NavigationController>(homeScreen);
        window = std::make_unique<Window>(nav);
        window->show();
        // The clock and the last completion time are static and outlive a test, so both are reset
        // here; otherwise a time from an earlier test could enter the one-second check.
        FakeProvider::clock.start();
        FakeProvider::lastCompletion = -1;
    }
    // Picks through the presented picker, as a user finishing the picker does.
    void pick(std::vector<PickerResult> results) {
        // Needs a start with nothing unfinished: with an autosave present, this button asks a
        // question first and the cast below would give null.
        home->slideShowBtn();
        auto* picker = dynamic_cast<PhotoPickerViewController*>(home->presentedViewController());
        // A failed ASSERT leaves this helper only; the calling test carries on and fails at its
        // own checks.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->configuration().selectionLimit, 15);
        EXPECT_EQ(picker->modalPresentationStyle, 3);
        picker->delegate(picker, std::move(results));
    }
    VideoViewController* editor() const {
        return nav->viewControllers().size() == 2
                   ? dynamic_cast<VideoViewController*>(nav->topViewController())
                   : nullptr;
    }

    // Borrowed: nav owns the screen.
    HomeViewController* home = nullptr;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
};

// The test pictures are one plain colour, so the middle pixel is enough to tell which photo it is.
QRgb centre(const Image& img) {
    return img.bitmap.pixel(img.bitmap.width() / 2, img.bitmap.height() / 2);
}
} // namespace

TEST_F(HomeFlow, LoadsInParallelKeepsTheChosenOrderAndWaitsASecond) {
    // The delays make the loads finish out of order: green at 50 ms, blue at 150, red at 400.
    // Photos listed as they arrive would come out green, blue, red, while the chosen order is red,
    // green, blue.
    std::vector<PickerResult> results = {
        {std::make_shared<FakeProvider>(400, Qt::red)}, // slow
        {FakeProvider::failing(10)},                    // broken file
        {std::make_shared<FakeProvider>(50, Qt::green, QSize(300, 400))},
        {FakeProvider::failing(30)}, // not an image
        {std::make_shared<FakeProvider>(150, Qt::blue, QSize(256, 256))},
    };
    pick(std::move(results));
    // Waits for the indicator to appear before waiting for it to go; otherwise the second wait
    // could succeed before it was ever shown.
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgressHud::isVisible(); }, 2000));
    EXPECT_EQ(ProgressHud::status(), "Please wait..");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 20000));
    qint64 dismissedAt = FakeProvider::clock.elapsed();
    // FakeProvider notes the time after its completion call has returned, so the measured gap can
    // fall slightly short of a second; 990 allows 10 ms for that.
    EXPECT_GE(dismissedAt - FakeProvider::lastCompletion, 990)
        << "the indicator stays a second after the last load";
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor() != nullptr; }, 2000));
    VideoViewController* e = editor();
    // Five picked, two failed: three photos remain, with no gap where the failed ones stood.
    ASSERT_EQ(e->imgArray.size(), 3);
    // In the order they were chosen (the slow first one first), each whole (the render cuts the square
    // that keeps its faces).
    EXPECT_EQ(centre(e->imgArray[0]), QColor(Qt::red).rgb());
    EXPECT_EQ(centre(e->imgArray[1]), QColor(Qt::green).rgb());
    EXPECT_EQ(centre(e->imgArray[2]), QColor(Qt::blue).rgb());
    EXPECT_EQ(e->imgArray[1].pixelSize, QSize(300, 400));
    EXPECT_EQ(e->imgArray[2].pixelSize, QSize(256, 256));
    EXPECT_EQ(e->btnTag, 1);
    EXPECT_EQ(e->isFirst, std::optional<bool>(true));
    EXPECT_EQ(e->modalPresentationStyle, 3);
    EXPECT_EQ(home->presentedViewController(), nullptr) << "the picker was dismissed";

    // Back returns home with its state unchanged.
    e->backBtn();
    QTest::qWait(400); // the editor slides away
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(home->btnTag, 1);
    EXPECT_TRUE(home->view()->isVisible());
}

TEST_F(HomeFlow, CancelStaysHomeWithoutIndicator) {
    // An empty result list is how the picker reports a cancel.
    pick({});
    QTest::qWait(1500); // time enough for an indicator to come, were one coming
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(HomeFlow, NoUsablePhotoStaysHomeAndSaysSo) {
    pick({{FakeProvider::failing(10)}, {FakeProvider::failing(20)}});
    // The picker must be gone once its delegate has run, or this wait would end on the picker and
    // the cast below would give null.
    ASSERT_TRUE(QTest::qWaitFor([this] { return home->presentedViewController() != nullptr; }, 5000));
    auto* alert = dynamic_cast<Alert*>(home->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Message !");
    EXPECT_TRUE(alert->message().contains("None of the picked photos could be opened."));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(ProgressHud::isVisible());
}

TEST_F(HomeFlow, TrimOpensModallyWithoutTouchingBtnTag) {
    home->btnTag = 0;
    home->trimBtn();
    auto* trim = dynamic_cast<VideoTrimViewController*>(home->presentedViewController());
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->modalPresentationStyle, 3);
    EXPECT_EQ(home->btnTag, 0);
}

TEST_F(HomeFlow, BackgroundFollowsTheScreenHeight) {
    // 812 and 844 take the tall picture and 667 the other, so the switch lies above 667 and no
    // higher than 812.
    for (auto [height, name] : {std::pair{812.0, "homebgX"}, {844.0, "homebgX"}, {667.0, "homebg"}}) {
        HomeViewController screen;
        // Set before view() first builds the screen, as the background is chosen by this height.
        screen.height = height;
        screen.view();
        QImage expected = Bundle::imageNamed(name);
        // Two null images compare equal, so a missing picture would otherwise pass the comparison.
        ASSERT_FALSE(expected.isNull()) << name << " is in the bundle";
        // The picture is read off the GUI thread and arrives shortly.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // QImage equality also compares pixel formats, so both sides are brought to the
                // same one first.
                return screen.homeBg->pixmap().toImage().convertToFormat(QImage::Format_RGB32) ==
                       expected.convertToFormat(QImage::Format_RGB32);
            },
            5000))
            << height;
    }
}

TEST_F(HomeFlow, HomeScreenScreenshot) {
    QTest::qWait(100); // the window's pending layout and paint requests run before the shot
    QImage shot = window->grab().toImage();
    QDir().mkpath("/tmp/wishreel-shots");
    EXPECT_TRUE(shot.save("/tmp/wishreel-shots/home.png"));
    // grab() returns device pixels, so this size holds at a device pixel ratio of 1.
    EXPECT_EQ(shot.size(), QSize(390, 844));
}

// Each photo keeps the path of its file beside it as the loads complete; a file that fails adds neither.
TEST_F(HomeFlow, PickedFilesKeepTheirPathsBesideTheirPhotos) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::map<QString, QColor> colours = {
        {"red.png", QColor(Qt::red)}, {"green.png", QColor(Qt::green)}, {"blue.png", QColor(Qt::blue)}};
    std::vector<PickerResult> results;
    // The map iterates by name, so blue.png is 200 pixels wide, green.png 600 and red.png 1000.
    int side = 200;
    for (const auto& [name, colour] : colours) {
        QImage picture(side, side, QImage::Format_RGB32);
        side += 400; // larger files load later
        picture.fill(colour);
        ASSERT_TRUE(picture.save(folder.filePath(name)));
        results.push_back({std::make_shared<FileItemProvider>(folder.filePath(name))});
    }
    // Has a picture's file extension but plain text inside, so it is the decoding that fails.
    // Closing it flushes the text before the load.
    QFile broken(folder.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    results.push_back({std::make_shared<FileItemProvider>(broken.fileName())});

    pick(std::move(results));
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor() != nullptr; }, 20000));
    VideoViewController* e = editor();
    ASSERT_EQ(e->imgArray.size(), 3);
    ASSERT_EQ(e->greeting.photos.size(), 3u);
    // Checks pairs, not order: the file name beside each photo gives the colour its pixels must
    // have, so a path that slipped by one place shows up as a wrong colour.
    for (int i = 0; i < 3; ++i) {
        const QString name = QFileInfo(e->greeting.photos[size_t(i)].path).fileName();
        ASSERT_TRUE(colours.count(name)) << name.toStdString();
        EXPECT_EQ(centre(e->imgArray[i]), colours.at(name).rgb()) << name.toStdString();
        EXPECT_TRUE(e->greeting.photos[size_t(i)].crop.isEmpty()) << "the centred square";
    }
}
