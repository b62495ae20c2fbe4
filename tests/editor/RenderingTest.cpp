#include "MediaFixtures.h"
#include "SanitizedBuild.h"
#include "editor/ItemCells.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/BeatMap.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerItem.h"
#include "platform/media/slideshow/BeatTiming.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLoader.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {
Image square(QColor c) {
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

QList<Image> photos(int n) {
    QList<Image> list;
    for (int i = 0; i < n; ++i)
        list << square(QColor::fromHsv(i * 24 % 360, 200, 220));
    return list;
}

// Mean difference per channel (0…255) between a movie frame and a plain colour.
double distanceTo(const QImage& frame, QColor colour) {
    const QImage small = frame.scaled(32, 32).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QColor c = small.pixelColor(x, y);
            sum += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                   std::abs(c.blue() - colour.blue());
        }
    return sum / (3.0 * small.width() * small.height());
}

QImage frameAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    return picture ? *picture : QImage();
}

// Each test renders into a folder of its own.
class EditorRendering : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
    }
    // An editor on screen over a home screen, as the home screen pushes it.
    std::shared_ptr<VideoViewController> openEditor(QList<Image> imgs) {
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        window = std::make_unique<Window>(nav);
        window->show();
        auto editor = std::make_shared<VideoViewController>();
        editor->btnTag = 1;
        editor->isFirst = true;
        editor->greeting.photos.resize(size_t(imgs.size()));
        editor->imgArray = std::move(imgs);
        nav->pushViewController(editor, false);
        return editor;
    }
    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
};
} // namespace

TEST_F(EditorRendering, FirstRenderPlaysAndLoopsThenAFailedRerenderKeepsTheMovie) {
    auto editor = openEditor(photos(2));
    EXPECT_EQ(editor->currentSlideIndex, 8);
    EXPECT_TRUE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::status(), "Please wait..");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
    EXPECT_FALSE(ProgressHud::isVisible());
    const Url movie = VideoViewController::slideshowMovieURL();
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_TRUE(movie.path().startsWith(tmp.path()));
    EXPECT_TRUE(movie.fileExists());
    EXPECT_EQ(editor->player->currentItem()->url(), movie);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->rate() > 0; }, 5000))
        << "starts playing on its own";
    EXPECT_EQ(ButtonState::imageName(editor->playPauseBtn), "pauseBtn");

    // The button's own selected flag drives the toggle.
    editor->playPauseBtnTapped(editor->playPauseBtn);
    EXPECT_TRUE(ButtonState::isSelected(editor->playPauseBtn));
    EXPECT_GT(editor->player->rate(), 0);
    editor->playPauseBtnTapped(editor->playPauseBtn);
    EXPECT_EQ(editor->player->rate(), 0);
    EXPECT_EQ(ButtonState::imageName(editor->playPauseBtn), "playBtn");

    // At the end the movie starts again (a 2-photo movie lasts 5 s).
    editor->player->seekToTime(MediaTime::fromSeconds(4.5, 600), MediaTime::zero(), MediaTime::zero());
    editor->player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentTime() > MediaTime(4, 1); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const MediaTime now = editor->player->currentTime();
            return now.isNumeric() && now < MediaTime(2, 1);
        },
        8000))
        << "loops";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const MediaTime now = editor->player->currentTime();
            return now > MediaTime(1, 5) && now < MediaTime(3, 1);
        },
        8000))
        << "and plays on from the start";
    EXPECT_GT(editor->player->rate(), 0);

    // A re-render whose song cannot be read fails: the movie and the greeting stay.
    const qint64 size = QFileInfo(movie.path()).size();
    QFile broken(tmp.filePath("broken.mp3"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not music");
    broken.close();
    editor->greeting.songFile = broken.fileName();
    editor->recreateVideoFromImages(3);
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 60000));
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_EQ(editor->currentSlideIndex, 8);
    EXPECT_EQ(QFileInfo(movie.path()).size(), size);
    EXPECT_EQ(editor->player->currentItem()->url(), movie);
}

TEST_F(EditorRendering, RerenderSwapsTheMovieInThePlayer) {
    auto editor = openEditor(photos(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
    auto firstItem = editor->player->currentItem();
    const qint64 firstSize = QFileInfo(editor->videoURL.path()).size();
    editor->recreateVideoFromImages(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != firstItem; }, 120000));
    EXPECT_EQ(editor->player->currentItem()->url(), editor->videoURL);
    EXPECT_NE(QFileInfo(editor->videoURL.path()).size(), firstSize) << "a hard cut encodes differently";
    EXPECT_EQ(ButtonState::imageName(editor->playPauseBtn), "pauseBtn");
    QTest::qWait(800); // the preview plays a moment for the shot
    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/editor-preview.png");

    // Without a decoration Done hands the greeting's slideshow movie to the share screen as it is.
    editor->greeting.transition = 0;
    Storyboard::registerScreen("ShareViewController", [] { return std::make_shared<ShareViewController>(); });
    editor->doneBtnTapped();
    EXPECT_FALSE(ProgressHud::isVisible()) << "nothing rendered";
    auto* share = dynamic_cast<ShareViewController*>(nav->topViewController());
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isVideo);
    EXPECT_EQ(share->videoURL, editor->videoURL);
    EXPECT_EQ(share->modalPresentationStyle, 3);
    QTest::qWait(1500); // the share screen slides in and its preview starts for the shot
    window->grab().toImage().save("/tmp/wishreel-shots/share-from-editor.png");
    share->backBtn();
    QTest::qWait(500); // the share screen slides away
    EXPECT_EQ(nav->topViewController(), editor.get());
}

TEST_F(EditorRendering, TransitionTapRerendersWithTheTappedEffect) {
    const QColor first = QColor::fromHsv(0, 200, 220), second = QColor::fromHsv(24, 200, 220);
    auto editor = openEditor(photos(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
    static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(0))->click();
    auto* transitions = editor->view()->findChild<ScrollStrip*>("transScrollView");
    ASSERT_NE(transitions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return transitions->subviews().size() == 82; }, 15000));

    auto thumb = [&](int index) {
        for (QWidget* item : transitions->subviews())
            if (auto* b = dynamic_cast<ThumbnailButton*>(item); b && ViewTags::tag(b) == index) return b;
        return static_cast<ThumbnailButton*>(nullptr);
    };
    // Taps a thumbnail and waits for the re-rendered movie to reach the player.
    auto tapAndWait = [&](int index) {
        auto before = editor->player->currentItem();
        thumb(index)->click();
        EXPECT_TRUE(ProgressHud::isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
        EXPECT_EQ(editor->currentSlideIndex, index) << "shown once rendered";
        EXPECT_EQ(editor->greeting.transition, 8) << "kept by Done only";
    };

    // At 2.4 s the transition is 0.42 of the way. "Distance" (effect code 12) has
    // already switched these two similar colours to the second photo; "None"
    // (code 0) cuts only half way, so it still shows the first.
    tapAndWait(11);
    EXPECT_EQ(thumb(11)->borderColor(), QColor(Qt::black));
    EXPECT_EQ(thumb(11)->borderWidth(), 1);
    for (int i : {0, 8, 40})
        EXPECT_EQ(thumb(i)->borderColor().alpha(), 0);
    const int centred = 5 + 11 * 108 - (390 / 2 - 98 / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return transitions->contentOffset().x() == centred; }, 2000))
        << "the tapped thumbnail is centred in the strip";
    QTest::qWait(600); // the re-rendered movie plays a moment for the shot
    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/editor-transition-tapped.png");
    QImage middle = frameAt(editor->videoURL, 2.4);
    EXPECT_LT(distanceTo(middle, second), 4);
    EXPECT_GT(distanceTo(middle, first), 8);

    const Url eleven = editor->videoURL;
    tapAndWait(0);
    middle = frameAt(editor->videoURL, 2.4);
    EXPECT_LT(distanceTo(middle, first), 4);
    EXPECT_GT(distanceTo(middle, second), 8);
    EXPECT_EQ(thumb(11)->borderColor().alpha(), 0) << "the mark moves to the last tapped thumbnail";

    // A transition seen before plays its kept movie again at once, without rendering.
    auto beforeAgain = editor->player->currentItem();
    thumb(11)->click();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(editor->videoURL, eleven);
    EXPECT_NE(editor->player->currentItem(), beforeAgain);
    EXPECT_EQ(editor->currentSlideIndex, 11);

    // Done makes the transition shown the greeting's and closes the panel; nothing renders.
    const QStringList files = QDir(Paths::temporaryDirectory()).entryList(QDir::Files, QDir::Name);
    editor->view()->findChild<QAbstractButton*>("transitionDone")->click();
    EXPECT_EQ(editor->greeting.transition, 11);
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(editor->player->currentItem()->url(), eleven);
    EXPECT_EQ(editor->transitionPanel->bottom().constant(), 300);
    EXPECT_FALSE(editor->doneBtn->isHidden());
    EXPECT_EQ(QDir(Paths::temporaryDirectory()).entryList(QDir::Files, QDir::Name), files) << "no new movie";

    // An index outside the catalogue renders nothing and keeps the movie.
    const Url kept = editor->videoURL;
    for (qint64 index : {-1, 41, 1000}) {
        editor->recreateVideoFromImages(index);
        EXPECT_FALSE(ProgressHud::isVisible());
        EXPECT_EQ(editor->videoURL, kept);
    }
}

namespace {
// The progress card's Cancel button, when it shows.
QAbstractButton* progressCancel() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* button : top->findChildren<QAbstractButton*>())
            if (button->accessibleName() == "Cancel" &&
                button->parentWidget()->accessibleName() == "Progress" && button->isVisible())
                return button;
    return nullptr;
}
} // namespace

// The first render cannot be cancelled (there is no movie to go back to); Cancel on a
// re-render brings the movie before back at once, playing, and leaves no part of the new one.
TEST_F(EditorRendering, CancelledRerenderKeepsThePreviousMovie) {
    auto editor = openEditor(photos(3));
    ASSERT_TRUE(ProgressHud::isVisible());
    EXPECT_EQ(progressCancel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
    const Url movie = editor->videoURL;
    const qint64 size = QFileInfo(movie.path()).size();
    const auto item = editor->player->currentItem();
    const QStringList files = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    editor->player->pause(); // as the person watching paused it

    editor->recreateVideoFromImages(12);
    ASSERT_TRUE(ProgressHud::isVisible());
    QAbstractButton* cancel = progressCancel();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 5000));
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_EQ(editor->currentSlideIndex, 8);
    EXPECT_EQ(editor->player->currentItem(), item);
    EXPECT_EQ(editor->player->rate(), 1);
    EXPECT_EQ(ButtonState::imageName(editor->playPauseBtn), "pauseBtn");
    EXPECT_EQ(QFileInfo(movie.path()).size(), size);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files)
        << "nothing of the cancelled render is left";
}

// A cancelled transition render leaves the greeting's transition as it was, and the next song render uses
// that transition, not the cancelled one.
TEST_F(EditorRendering, ACancelledTransitionKeepsTheGreetingsForTheNextSongRender) {
    const QColor first = QColor::fromHsv(0, 200, 220), second = QColor::fromHsv(24, 200, 220);
    auto editor = openEditor(photos(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
    editor->recreateVideoFromImages(0); // "None": a hard cut half way through the transition
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->currentSlideIndex == 0 && !ProgressHud::isVisible(); }, 120000));
    editor->transitionPanel->transitionDone();
    ASSERT_EQ(editor->greeting.transition, 0);

    editor->recreateVideoFromImages(12);
    ASSERT_TRUE(ProgressHud::isVisible());
    ASSERT_NE(progressCancel(), nullptr);
    progressCancel()->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 5000));
    EXPECT_EQ(editor->greeting.transition, 0);
    EXPECT_EQ(editor->currentSlideIndex, 0);

    const Url before = editor->videoURL;
    editor->musicPanel->sendSelectedSong("Happy Birthday Song");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->videoURL != before && !ProgressHud::isVisible(); }, 120000));
    EXPECT_EQ(editor->greeting.song, "Happy Birthday Song");
    EXPECT_EQ(editor->greeting.transition, 0);
    const QImage middle = frameAt(editor->videoURL, 2.4);
    EXPECT_LT(distanceTo(middle, first), 4) << "rendered with the hard cut";
    EXPECT_GT(distanceTo(middle, second), 8);
}

namespace {
// Resident memory of this process, in MB.
double residentMegabytes() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The soak's photos: small squares, or the files named by WISHREEL_SOAK_PHOTOS
// (separated by ':', loaded as the home screen loads picks) for the benchmark.
QList<Image> soakPhotos() {
    const QString paths = qEnvironmentVariable("WISHREEL_SOAK_PHOTOS");
    if (paths.isEmpty()) return photos(2);
    QList<Image> list;
    for (const QString& path : paths.split(':')) {
        const Result<Image> photo = PhotoLoader::load(path);
        if (photo) list << centredSquare(*photo);
    }
    return list;
}
} // namespace

// A session that keeps trying transitions must not grow: the memory after the
// last re-render stays within a bound of the memory after the second.
// WISHREEL_SOAK_RENDERS and WISHREEL_SOAK_PHOTOS make it the benchmark's run.
TEST_F(EditorRendering, RepeatedRerendersKeepMemoryFlat) {
    if (sanitizedBuild())
        GTEST_SKIP() << "resident memory there holds the sanitizer's quarantine and shadow; "
                        "leaks are found by its leak check instead";
    const int renders = qEnvironmentVariableIsSet("WISHREEL_SOAK_RENDERS")
                            ? qEnvironmentVariableIntValue("WISHREEL_SOAK_RENDERS")
                            : 15;
    constexpr double allowedGrowthMegabytes = 40;
    const QList<Image> pictures = soakPhotos();
    ASSERT_FALSE(pictures.isEmpty());
    auto editor = openEditor(pictures);
    auto ready = [&] {
        return editor->player && !ProgressHud::isVisible() &&
               editor->player->currentItem()->status() == PlayerItem::Status::ReadyToPlay;
    };
    ASSERT_TRUE(QTest::qWaitFor(ready, 120000));
    std::vector<double> curve;
    for (int i = 1; i <= renders; ++i) {
        QElapsedTimer clock; // from the request to the new movie in the player, for the benchmark
        clock.start();
        editor->recreateVideoFromImages(i % 41);
        ASSERT_TRUE(QTest::qWaitFor(ready, 120000)) << "re-render " << i;
        const double seconds = double(clock.elapsed()) / 1000;
        curve.push_back(residentMegabytes());
        std::cout << "re-render " << i << ": " << qRound(curve.back()) << " MB, " << seconds << " s"
                  << std::endl;
    }
    ASSERT_GE(curve.size(), 2u);
    const double growth = curve.back() - curve[1];
    std::cout << "growth from re-render 2 to " << renders << ": " << qRound(growth) << " MB" << std::endl;
    EXPECT_LE(growth, allowedGrowthMegabytes);
}

// The transitions panel's "Keep faces in the picture" switch: on by default; turning it off renders
// the slideshow of centred squares, writes the greeting's field once it plays, and keeps both movies
// (turning it on again plays the first one without a render).
TEST_F(EditorRendering, TheKeepFacesSwitchRendersTheCentredSquaresAndKeepsBothMovies) {
    // A tall photo, white above and black below, whose face was found at its very top.
    QImage tall(300, 400, QImage::Format_RGB32);
    tall.fill(Qt::black);
    for (int y = 0; y < 40; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(tall.scanLine(y)), 300, qRgb(255, 255, 255));
    Image photo{tall, QImageIOHandler::TransformationNone, tall.size()};
    photo.faces = std::vector<QRectF>{QRectF(0.4, 0.01, 0.2, 0.1)};
    auto editor = openEditor({photo, photo});
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
    static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(0))->click();
    auto* keepFaces = editor->view()->findChild<QAbstractButton*>("keepFacesSwitch");
    ASSERT_NE(keepFaces, nullptr);
    EXPECT_EQ(keepFaces->accessibleName(), "Keep faces in the picture");
    EXPECT_TRUE(keepFaces->isChecked());
    const Url withFaces = editor->videoURL;
    // The square holds the face: the white band at its top.
    EXPECT_LT(distanceTo(frameAt(withFaces, 1.0).copy(0, 0, 1080, 100), Qt::white), 20);

    auto before = editor->player->currentItem();
    keepFaces->click();
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
    EXPECT_FALSE(editor->greeting.keepFaces);
    EXPECT_NE(editor->videoURL, withFaces);
    // The centred square: the band is cut away.
    EXPECT_LT(distanceTo(frameAt(editor->videoURL, 1.0).copy(0, 0, 1080, 100), Qt::black), 20);

    // On again: the kept movie plays, nothing renders.
    keepFaces->click();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(editor->videoURL, withFaces);
    EXPECT_TRUE(editor->greeting.keepFaces);
}

// The "Motion" switch beside it: off by default; on, the slideshow is rendered with moving pictures
// (the held picture changes from frame to frame) and the greeting keeps it.
TEST_F(EditorRendering, TheMotionSwitchRendersMovingPictures) {
    QImage striped(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            striped.setPixel(x, y, (x / 20 + y / 20) % 2 ? qRgb(240, 240, 240) : qRgb(20, 20, 20));
    const Image photo{striped, QImageIOHandler::TransformationNone, striped.size()};
    auto editor = openEditor({photo, photo});
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
    static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(0))->click();
    auto* motion = editor->view()->findChild<QAbstractButton*>("motionSwitch");
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->accessibleName(), "Motion");
    EXPECT_FALSE(motion->isChecked());
    const auto change = [](const Url& movie) {
        const QImage a = frameAt(movie, 0.2).scaled(64, 64), b = frameAt(movie, 1.8).scaled(64, 64);
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        return sum / (64 * 64);
    };
    EXPECT_LT(change(editor->videoURL), 3) << "still pictures";

    QTest::qWait(600); // the panel slides in for the shot
    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/transitions-switches.png");
    auto before = editor->player->currentItem();
    motion->click();
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
    EXPECT_TRUE(editor->greeting.motion);
    EXPECT_TRUE(editor->greeting.keepFaces);
    EXPECT_GT(change(editor->videoURL), 10) << "the held picture moves";
}

// "Cut to the beat" under the transitions: on, the slideshow ends on a bar line of the song and the
// greeting keeps it; a song of the user's own without a clear beat keeps the usual timing, and the
// switch turns itself off and says why.
TEST_F(EditorRendering, CutToTheBeatLandsOnBarLinesOrTurnsItselfOff) {
    auto editor = openEditor(photos(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
    static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(0))->click();
    auto* beat = editor->view()->findChild<QAbstractButton*>("beatSwitch");
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->accessibleName(), "Cut to the beat");
    EXPECT_FALSE(beat->isChecked());

    auto before = editor->player->currentItem();
    beat->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
    EXPECT_TRUE(editor->greeting.cutToBeat);
    const double seconds = UrlAsset::assetWithURL(editor->videoURL)->duration().seconds();
    const Result<BeatMap> map = BeatMap::ofCatalogueSong(editor->greeting.song);
    ASSERT_TRUE(map) << map.error().toStdString();
    EXPECT_LT(fixtures::nearest(BeatTiming::cutLines(*map, seconds + 5), seconds), 1.0 / 30 + 1e-6)
        << "the movie ends on a bar line";

    const Url tone = fixtures::makeWav(tmp.filePath("tone.wav"), 12, 48000, 2);
    before = editor->player->currentItem();
    editor->musicPanel->sendLibrarySong(tone);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dynamic_cast<Alert*>(editor->presentedViewController()); }, 120000));
    auto* alert = dynamic_cast<Alert*>(editor->presentedViewController());
    EXPECT_EQ(alert->title(), "Cut to the beat");
    EXPECT_EQ(alert->message(), BeatMap::noClearBeatMessage());
    alert->triggerAction(0);
    EXPECT_NE(editor->player->currentItem(), before) << "the song plays at the usual timing";
    EXPECT_EQ(editor->greeting.songFile, tone.path());
    EXPECT_FALSE(editor->greeting.cutToBeat);
    EXPECT_FALSE(beat->isChecked());
}
