/*
 * Drives the trim screen as a user would, from picking a movie to the share screen that opens
 * after an export. The fixture shows the real screen in a window, and its helpers pick movies,
 * drag slider thumbs and answer alerts. Frame making and exporting finish later, so the tests wait
 * on the screen's state before they check results. Most movies have a known colour for each frame,
 * which lets a pixel tell which frame is shown or where a cut begins. Refused picks and exports
 * are checked by their alert and by what stays unchanged.
 */
#include "trim/VideoTrimViewController.h"
#include "MediaFixtures.h"
#include "ShareFixture.h"

#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerItem.h"
#include "platform/media/player/PlayerView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MoviePickerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RangeSlider.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixtures::colourOfFrame;
using fixtures::near;

// A movie of `seconds` at 10 frames per second whose frame n is colourOfFrame(n).
Url colourMovie(const QString& path, double seconds) {
    // The colour tells the frame and the frame tells the time: at 10 frames per second, second 6
    // is frame 60. A length of 12 s gives 120 frames.
    fixtures::MovieSpec spec;
    spec.frames = int(seconds * 10);
    spec.frameDuration = MediaTime(1, 10);
    spec.tone = false;
    return fixtures::makeMovie(path, spec);
}

// The trim screen presented over a home screen on the navigation stack, as the app shows it.
class TrimScreenTest : public ShareFixture {
  protected:
    void SetUp() override {
        ShareFixture::SetUp();
        // The share screen is registered by name so that it can be created when an export ends,
        // which the export tests wait for.
        Storyboard::registerScreen("ShareViewController",
                                   [] { return std::make_shared<ShareViewController>(); });
        window = std::make_unique<Window>(navigation);
        window->show();
        // The indicator is shown in this window, so TearDown dismisses it while the window still
        // exists.
        ProgressHud::setHost(window.get());
        home->presentViewController(trim, false);
    }
    void TearDown() override {
        ProgressHud::dismiss();
        ShareFixture::TearDown();
    }
    // Frames are made after the picking call returns, so this waits until they are done. The
    // assertion ends only this helper when it fails; the calling test goes on.
    void pick(const Url& movie) {
        trim->imagePickerControllerDidFinishPicking(movie.path());
        ASSERT_TRUE(waitFor([&] { return !trim->isMakingFrames(); }, 20));
    }
    // The alert the screen shows now: its message, answered and gone; empty when none.
    QString answerAlert() {
        // With nothing presented, or something other than an alert, the cast gives null and the
        // answer is an empty string, which no expected message matches.
        auto* alert = dynamic_cast<Alert*>(trim->presentedViewController());
        if (!alert) return {};
        // The message is copied before the button is triggered, because answering takes the alert
        // away.
        const QString message = alert->message();
        alert->triggerAction(0);
        settleAnimations();
        return message;
    }
    // A drag of the thumb at `value` by dx points.
    void drag(double value, double dx) {
        RangeSlider& slider = *trim->rangeSlider;
        // Begins, moves and ends the tracking in the order of a real drag. The value is turned
        // into a position with the slider's current range, so the same value lies elsewhere once
        // the range has changed from 0…100 to the movie's length.
        QPointF at(slider.positionForValue(value), slider.height() / 2.0);
        ASSERT_TRUE(slider.beginTracking(at));
        slider.continueTracking(at + QPointF(dx, 0));
        slider.endTracking();
    }
    // Null until the share screen is on top of the navigation stack, so the export tests poll this
    // to learn that an export has finished.
    ShareViewController* shareScreen() const {
        return dynamic_cast<ShareViewController*>(navigation->topViewController());
    }

    QTemporaryDir dir;
    std::shared_ptr<ViewController> home = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(home);
    std::shared_ptr<VideoTrimViewController> trim = std::make_shared<VideoTrimViewController>();
    // Declared last, so it is destroyed first, while the controllers it shows are still alive.
    std::unique_ptr<Window> window;
};

TEST(TrimFrameTimes, SixWholeSecondsSpreadOverTheMovie) {
    using Times = std::array<int, 6>;
    // These values fit whole steps of a sixth of the length, counted from second 1: 30 s gives
    // steps of 5. Under six seconds the whole step is 0, so every frame is taken at second 1, as
    // it is for a length of 0.
    EXPECT_EQ(VideoTrimViewController::frameTimes(30), (Times{1, 6, 11, 16, 21, 26}));
    EXPECT_EQ(VideoTrimViewController::frameTimes(5), (Times{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(VideoTrimViewController::frameTimes(0), (Times{1, 1, 1, 1, 1, 1}));
}

TEST(TrimTexts, DoublesReadBackExactly) {
    // The text has as many digits as the double needs to read back the same, and at least one
    // decimal: 12 becomes "12.0", while 0.1 + 0.2 keeps its last digit 4.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0.0"},
                 {12, "12.0"},
                 {52.0 / 15, "3.466666666666667"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {2.5, "2.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoTrimViewController::textOfDouble(c.value), c.text);
}

TEST(TrimTexts, TimesAreReadWhole) {
    // The whole text must be one finite number: spaces, trailing letters, a decimal comma, "nan"
    // and "inf" are all refused. A minus sign is read here, because cropVideo() has its own
    // message for a negative start.
    const struct {
        const char* text;
        std::optional<float> time;
    } cases[] = {{"2.5", 2.5f},        {"7", 7.0f},           {"1e1", 10.0f},        {"-1", -1.0f},
                 {"", std::nullopt},   {" 2", std::nullopt},  {"\t2", std::nullopt}, {"2 ", std::nullopt},
                 {"2x", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
                 {"2,5", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoTrimViewController::readTime(c.text), c.time) << c.text;
}

TEST_F(TrimScreenTest, PickShowsEachFrameAtItsTime) {
    // Each expected frame is the second from frameTimes() times 10, so 1, 6, 11 become 10, 60,
    // 110.
    const struct {
        double seconds;
        std::array<int, 6> frameNumbers; // at 10 frames per second
    } cases[] = {{30, {10, 60, 110, 160, 210, 260}}, {5, {10, 10, 10, 10, 10, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The length is part of the file name, so the second movie does not replace the first
        // while that may still be open.
        pick(colourMovie(dir.filePath(QString("movie%1.mp4").arg(c.seconds)), c.seconds));
        // After a pick the end time is written as whole seconds, "30"; a drag later writes it with
        // a decimal, "12.0".
        EXPECT_EQ(trim->endTimeText->text(), QString::number(int(c.seconds)));
        EXPECT_EQ(trim->startTimeText->text(), "0.0");
        for (size_t i = 0; i < 6; ++i) {
            const QImage& frame = trim->frames()[i];
            ASSERT_FALSE(frame.isNull()) << i;
            const QColor shown = fixtures::pixel(frame, 10, 10);
            EXPECT_TRUE(near(shown, colourOfFrame(c.frameNumbers[i]))) << i;
            // Not matching the frame before shows that the picture is from exactly the right time
            // and not merely close to it.
            EXPECT_FALSE(near(shown, colourOfFrame(c.frameNumbers[i] - 1))) << i;
        }
    }
    EXPECT_TRUE(trim->cropButton->isVisible());
    EXPECT_TRUE(trim->startView->isVisible());
    EXPECT_TRUE(trim->frameContainerView->isVisible());
    EXPECT_EQ(trim->player->rate(), 1.0f); // playing after every pick
    // The slider keeps the range 0…100 after a pick; only the first drag changes it to the movie's
    // length.
    EXPECT_EQ(trim->rangeSlider->maximumValue(), 100);
    EXPECT_EQ(trim->frameContainerView->findChildren<RangeSlider*>().size(),
              1); // the first pick's slider went
}

TEST_F(TrimScreenTest, PickerListsTheVideosFolderAndHandsOverThePick) {
    // The movie has to be in the videos folder before the picker opens and lists it.
    const Url movie = colourMovie(Paths::videosDirectory() + "party.mp4", 3);
    trim->selectVideoUrl();
    auto* picker = dynamic_cast<MoviePickerViewController*>(trim->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // The file can be listed before loading has ended, so the row with its duration is read only
    // after both conditions hold.
    ASSERT_TRUE(waitFor([&] { return picker->paths().contains(movie.path()) && !picker->isLoading(); }));
    EXPECT_EQ(picker->rowText(movie.path()), "party.mp4\n0:03");
    settleAnimations();
    keepShot(window->grab().toImage(), "movie-picker.png");
    picker->pick(movie.path());
    ASSERT_TRUE(waitFor([&] { return !trim->isMakingFrames(); }));
    // The picker must have finished closing before the screen can be seen to present nothing.
    settleAnimations();
    EXPECT_EQ(trim->presentedViewController(), nullptr);
    EXPECT_EQ(trim->url.path(), movie.path());
    EXPECT_EQ(trim->endTimeText->text(), "3");
}

TEST_F(TrimScreenTest, FirstDragSetsTheRangeAndSeeksToTheThumb) {
    pick(colourMovie(dir.filePath("movie.mp4"), 12));
    EXPECT_FALSE(trim->isPlaying); // the tap after the pick played
    ASSERT_TRUE(trim->rangeSlider);
    const RangeSlider& slider = *trim->rangeSlider;
    drag(0, 30);
    // The step moved the thumb 30 points in 0…100 units; then the range became the
    // movie's, and the lower value went with it, so the thumb stays where it was dragged.
    const double lower = slider.lowerValue();
    // A thumb can travel the slider's width less its height. With 300 points of travel, 30 points
    // would be a tenth of the way, or 1.2 s of a 12 s movie.
    EXPECT_DOUBLE_EQ(lower, 12.0 * 30 / (slider.width() - slider.height()));
    EXPECT_EQ(slider.minimumValue(), 0);
    EXPECT_EQ(slider.maximumValue(), 12);
    EXPECT_EQ(slider.upperValue(), 12);
    EXPECT_FALSE(trim->isSliderEnd);
    EXPECT_EQ(trim->startTimeText->text(), VideoTrimViewController::textOfDouble(lower));
    EXPECT_EQ(trim->endTimeText->text(), "12.0");
    EXPECT_EQ(trim->videoPlaybackPosition, lower);
    EXPECT_EQ(trim->player->rate(), 0.0f);

    drag(12, 500); // the upper thumb to the very end
    // The drag of 500 points goes past the end, so the value must stop at the movie's length.
    EXPECT_EQ(trim->videoPlaybackPosition, 12);
    EXPECT_FALSE(trim->rangeSlider->lowerLayerSelected);
    EXPECT_EQ(trim->player->rate(), 0.0f);
    EXPECT_FALSE(trim->isPlaying); // a drag pauses without touching the tap's toggle
}

TEST_F(TrimScreenTest, TimeFieldsTakeFewerThanFourCharacters) {
    pick(colourMovie(dir.filePath("movie.mp4"), 12));
    QLineEdit& start = *trim->startTimeText;
    start.clear();
    // The fourth character would make the text too long and is dropped.
    QTest::keyClicks(&start, "1234");
    EXPECT_EQ(start.text(), "123");

    // A drag writes a time with many decimals into the field. The limit holds for typing only, so
    // such a text can stand there, and the steps below check that it can still be cleared.
    drag(0, 17);
    const QString longText = start.text();
    ASSERT_GT(longText.size(), 3);
    QTest::keyClick(&start, Qt::Key_5);
    EXPECT_EQ(start.text(), longText); // still four or more characters: refused
    start.selectAll();
    // Deleting the whole text leaves fewer than four characters, so it is accepted, and typing
    // works again.
    QTest::keyClick(&start, Qt::Key_Backspace);
    EXPECT_EQ(start.text(), "");
    QTest::keyClicks(&start, "2.5");
    EXPECT_EQ(start.text(), "2.5");
}

TEST_F(TrimScreenTest, ExportCutsTheRangeAndOpensTheShareScreenWithASquare) {
    pick(fixtures::sharedFixture("long.mp4"));
    const QString trimmed = Paths::documentsDirectory() + "output/1.mp4";
    QStringList squares;
    // The fixture runs at 30 frames per second: 2.5 to 7.5 is 5 s or 150 frames, 1 to 2 is 30
    // frames. The second, shorter export also shows that nothing of the first remains in the
    // output file.
    for (const auto& [from, to, frames] : {std::tuple{"2.5", "7.5", 150}, std::tuple{"1", "2", 30}}) {
        SCOPED_TRACE(from);
        trim->startTimeText->setText(from);
        trim->endTimeText->setText(to);
        trim->cropVideo();
        // Checked before any waiting: the indicator has to be up as soon as cropVideo() returns,
        // while the export is still running.
        EXPECT_TRUE(ProgressHud::isVisible());
        EXPECT_EQ(ProgressHud::status(), "Please wait..");
        ASSERT_TRUE(waitFor([&] { return shareScreen() != nullptr; }, 60));
        EXPECT_FALSE(ProgressHud::isVisible());

        // "1.mp4" holds the cut, replaced by each export.
        EXPECT_EQ(fixtures::countVideoFrames(Url::fileURLWithPath(trimmed)), frames);
        // The duration is compared as a fraction: 150 / 30 is exactly 5 s.
        EXPECT_EQ(fixtures::streamDuration(Url::fileURLWithPath(trimmed), true), MediaTime(frames, 30));
        ShareViewController& share = *shareScreen();
        EXPECT_TRUE(share.isVideo);
        EXPECT_TRUE(QFile::exists(share.videoURL.path()));
        EXPECT_TRUE(share.videoURL.path().startsWith(Paths::temporaryDirectory()));
        // Unlike "1.mp4", each square clip has a path of its own, so a second export must leave
        // the first clip in place; the checks after the loop confirm both.
        squares << share.videoURL.path();
        const auto track =
            UrlAsset::assetWithURL(share.videoURL)->tracksWithMediaType(MediaType::Video).front();
        EXPECT_EQ(track->naturalSize(), QSizeF(48, 48));
        // Going back leaves the trim screen with its movie still picked, which the second round
        // needs for its export.
        share.backBtn();
        settleAnimations();
        ASSERT_EQ(navigation->topViewController(), home.get());
    }
    EXPECT_EQ(squares.size(), 2);
    EXPECT_NE(squares[0], squares[1]);
    EXPECT_TRUE(QFile::exists(squares[0]));
    EXPECT_EQ(home->presentedViewController(), trim.get()); // back from sharing comes to the trim screen
}

TEST_F(TrimScreenTest, CutBeginsAtTheStartFrame) {
    pick(fixtures::sharedFixture("long.mp4"));
    trim->startTimeText->setText("2.5");
    trim->endTimeText->setText("7.5");
    trim->cropVideo();
    ASSERT_TRUE(waitFor([&] { return shareScreen() != nullptr; }, 60));
    AssetImageGenerator generator(UrlAsset::assetWithURL(shareScreen()->videoURL));
    const Result<QImage> first = generator.copyImageAtTime(MediaTime::zero());
    ASSERT_TRUE(first);
    // 2.5 s at 30 frames per second is frame 75. Ruling out 74 as well shows that the cut does not
    // start one frame early, for instance at an earlier key frame.
    EXPECT_TRUE(near(fixtures::pixel(*first, 24, 24), colourOfFrame(75)));
    EXPECT_FALSE(near(fixtures::pixel(*first, 24, 24), colourOfFrame(74)));
}

TEST_F(TrimScreenTest, TurnedPhoneMovieBecomesAnUprightSquare) {
    // Shown upright the movie's top-left quarter is green, the rest of its top half red,
    // its bottom half blue; the square clip is the middle of that, turned upright.
    pick(fixtures::sharedFixture("rotated.mp4"));
    // The player shows it upright too.
    const auto picture = [&] { return trim->playerLayer->latestImage(); };
    // The player delivers its first picture some time after the pick and may show black until
    // then, so the test waits for a centre that is not black.
    EXPECT_TRUE(waitFor(
        [&] { return !picture().isNull() && picture().pixelColor(picture().rect().center()) != Qt::black; },
        10));
    const QImage shown = picture();
    keepShot(shown, "turned-player.png");
    // The points are fractions of the picture's size, so they hold at whatever size the player
    // delivers.
    EXPECT_TRUE(near(fixtures::pixel(shown, shown.width() * 3 / 10, shown.height() / 4), Qt::green, 40));
    EXPECT_TRUE(near(fixtures::pixel(shown, shown.width() * 7 / 10, shown.height() / 4), Qt::red, 40));
    EXPECT_TRUE(near(fixtures::pixel(shown, shown.width() / 2, shown.height() * 3 / 4), Qt::blue, 40));
    trim->startTimeText->setText("0");
    trim->endTimeText->setText("1");
    trim->cropVideo();
    ASSERT_TRUE(waitFor([&] { return shareScreen() != nullptr; }, 60));
    AssetImageGenerator generator(UrlAsset::assetWithURL(shareScreen()->videoURL));
    // Half a second is the middle of the one-second clip.
    const Result<QImage> square = generator.copyImageAtTime(MediaTime(1, 2));
    ASSERT_TRUE(square) << square.error().toStdString();
    ASSERT_EQ(square->size(), QSize(48, 48));
    // In the 48 × 48 square these three points lie in the top left, the top right and the bottom
    // half, so a clip turned by 90° or 180° or mirrored would fail at one of them.
    EXPECT_TRUE(near(fixtures::pixel(*square, 8, 8), Qt::green, 30));
    EXPECT_TRUE(near(fixtures::pixel(*square, 40, 8), Qt::red, 30));
    EXPECT_TRUE(near(fixtures::pixel(*square, 24, 40), Qt::blue, 30));
}

TEST_F(TrimScreenTest, RefusedPicksSayWhyAndKeepTheScreen) {
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just words");
    text.close();
    fixtures::MovieSpec brief;
    brief.frames = 15; // half a second
    // One case for each reason to refuse: a file that is no movie at all, one with sound only, and
    // one that is too short. The files are created while this table is built.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {text.fileName(), "This file cannot be played."},
        {fixtures::sharedFixture("tone2s.m4a").path(), "This file has no pictures to trim."},
        {fixtures::makeMovie(dir.filePath("brief.mp4"), brief).path(),
         "This video is shorter than one second; pick a longer one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        trim->imagePickerControllerDidFinishPicking(c.path);
        // Answering the alert also removes it, so each case starts from a screen that presents
        // nothing.
        EXPECT_EQ(answerAlert(), c.message);
        // Nothing was picked before, so an empty address, a hidden crop button and no slider mean
        // that the refused file left no trace.
        EXPECT_TRUE(trim->url.isEmpty());
        EXPECT_FALSE(trim->cropButton->isVisible());
        EXPECT_FALSE(trim->rangeSlider);
    }
    trim->imagePickerControllerDidFinishPicking(std::nullopt); // cancelled: nothing happens
    EXPECT_EQ(trim->presentedViewController(), nullptr);
}

TEST_F(TrimScreenTest, RefusedExportsSayWhyAndStartNothing) {
    // No movie has been picked yet, and that is reported before the times are looked at.
    trim->cropVideo();
    EXPECT_EQ(answerAlert(), "Pick a video first.");
    EXPECT_EQ(trim->exportJob(), nullptr);

    pick(fixtures::sharedFixture("colour.mp4"));
    // The cases cover each check on the two fields. Equal times are refused like reversed ones,
    // since the cut would be empty. "-1" is a valid number and comes before "2", so only the check
    // against the beginning of the movie can refuse it.
    const struct {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"abc", "2", "The start time is not a number of seconds."},
        {"", "2", "The start time is not a number of seconds."},
        {"1", "x", "The end time is not a number of seconds."},
        {"2", "2", "The end time must come after the start time."},
        {"2", "1", "The end time must come after the start time."},
        {"-1", "2", "The start time cannot be before the beginning of the video."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        trim->startTimeText->setText(c.start);
        trim->endTimeText->setText(c.end);
        trim->cropVideo();
        EXPECT_EQ(answerAlert(), c.message);
        EXPECT_EQ(trim->exportJob(), nullptr);
        EXPECT_FALSE(ProgressHud::isVisible());
    }

    // No documents folder: its place is taken by a file.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A folder cannot be created beneath a plain file, so pointing the data folder at one makes
    // the documents folder impossible to create.
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    trim->startTimeText->setText("0");
    trim->endTimeText->setText("1");
    trim->cropVideo();
    // Put back straight after the call and before the checks, so that a failed check cannot leave
    // later tests with the blocked folder.
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_EQ(answerAlert(), "The documents folder is not available, so the video cannot be exported.");
    EXPECT_EQ(trim->exportJob(), nullptr);
}

TEST_F(TrimScreenTest, FailedOrCancelledExportsEndTheIndicatorAndOpenNothing) {
    pick(fixtures::sharedFixture("long.mp4"));
    // Both times are valid numbers in the right order, so the export does start and the failure
    // comes later from the job itself. That is why the test waits for the alert here instead of
    // reading it at once.
    trim->startTimeText->setText("20");
    trim->endTimeText->setText("30"); // past the 10 s movie
    trim->cropVideo();
    ASSERT_TRUE(waitFor([&] { return trim->presentedViewController() != nullptr; }, 30));
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(answerAlert(), "The video could not be exported: The range holds nothing of the movie");

    trim->startTimeText->setText("0");
    // A long range and a cancel straight after the start, with no waiting in between, keep the job
    // from finishing first.
    trim->endTimeText->setText("9");
    trim->cropVideo();
    ASSERT_NE(trim->exportJob(), nullptr);
    trim->exportJob()->cancel();
    ASSERT_TRUE(waitFor([&] { return trim->presentedViewController() != nullptr; }, 30));
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(answerAlert(), "The export was cancelled.");
    // The home screen is still on top, so neither attempt opened the share screen.
    EXPECT_EQ(navigation->topViewController(), home.get());
}

TEST_F(TrimScreenTest, ScreenWithAMoviePickedAndTheSliderMoved) {
    fixtures::MovieSpec spec;
    spec.width = 320;
    spec.height = 180;
    // 120 frames of a tenth of a second make 12 s, the length the upper thumb is compared with at
    // the end.
    spec.frames = 120;
    spec.frameDuration = MediaTime(1, 10);
    spec.tone = false;
    spec.picture = [](int n) {
        QImage image(320, 180, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 320, 180);
        sky.setColorAt(0, QColor(40, 90, 200));
        sky.setColorAt(1, QColor(240, 140, 60));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(Qt::yellow);
        // The disc moves 2.3 pixels a frame, so its centre is at about 294 in the last frame and
        // its edge stays inside the 320 pixels.
        painter.drawEllipse(QPointF(20 + n * 2.3, 90), 24, 24);
        return image;
    };
    pick(fixtures::makeMovie(dir.filePath("sunset.mp4"), spec));
    drag(0, 60);
    // After the first drag the range is the movie's, so the upper thumb is found by its current
    // value.
    drag(trim->rangeSlider->upperValue(), -40);
    // Without this wait the screenshot could be taken before the player has a picture to show.
    ASSERT_TRUE(waitFor([&] { return !trim->playerLayer->latestImage().isNull(); }, 10));
    settleAnimations();
    const QImage shot = window->grab().toImage();
    keepShot(shot, "trim-screen.png");
    // The strip shows the frames under the slider's thumbs.
    EXPECT_FALSE(trim->frames()[5].isNull());
    // Both thumbs must have left the ends of the range, so the picture shows a real selection.
    EXPECT_GT(trim->rangeSlider->lowerValue(), 0);
    EXPECT_LT(trim->rangeSlider->upperValue(), 12);
}

} // namespace
