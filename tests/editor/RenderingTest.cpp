#include "../app/TestSupport.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
Image square(QColor c) {
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

QList<Image> photos(int n) {
    QList<Image> list;
    for (int i = 0; i < n; ++i) list << square(QColor::fromHsv(i * 24 % 360, 200, 220));
    return list;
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
        editor->imgArray = std::move(imgs);
        nav->pushViewController(editor, false);
        return editor;
    }
    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
};
} // namespace

TEST_F(EditorRendering, EffectListHasOneCodePerGap) {
    VideoViewController editor;
    struct Case {
        int photos;
        qint64 index;
        std::vector<int> expected;
    } cases[] = {{3, 8, {8, 8}},   {1, 8, {}},   {2, 11, {12}}, {2, 0, {0}},
                 {2, 40, {41}},    {15, 8, std::vector<int>(14, 8)}};
    for (const auto& c : cases) {
        editor.imgArray = photos(c.photos);
        EXPECT_EQ(editor.effectListForIndex(c.index), c.expected) << c.photos << " photos, index " << c.index;
    }
}

TEST_F(EditorRendering, SoundtrackIsTheCatalogueSongUnlessTheUserChoseTheirOwn) {
    VideoViewController editor;
    editor.chooseSoundtrack();
    EXPECT_EQ(editor.audioUrl, Bundle::urlForResource("Ravello Happy Birthday", "mp3"));
    editor.selectedSong = "No such song";
    editor.chooseSoundtrack();
    EXPECT_TRUE(editor.audioUrl.isEmpty()) << "a missing song gives a silent movie";
    const Url own = Url::fileURLWithPath("/music/mine.mp3");
    editor.audioUrl = own;
    editor.musicChanged = true;
    editor.chooseSoundtrack();
    EXPECT_EQ(editor.audioUrl, own);
}

TEST_F(EditorRendering, FirstRenderPlaysAndLoopsThenAFailedRerenderKeepsTheMovie) {
    auto editor = openEditor(photos(2));
    EXPECT_EQ(editor->currentSlideIndex, 8);
    EXPECT_TRUE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::status(), "Please wait..");
    ASSERT_TRUE(spinUntil([&] { return editor->player != nullptr; }, 120000));
    EXPECT_FALSE(ProgressHud::isVisible());
    const Url movie = VideoViewController::slideshowMovieURL();
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_EQ(editor->urlWithFrame, movie);
    EXPECT_TRUE(movie.path().startsWith(tmp.path()));
    EXPECT_TRUE(movie.fileExists());
    EXPECT_EQ(editor->player->currentItem()->url(), movie);
    ASSERT_TRUE(spinUntil([&] { return editor->player->rate() > 0; }, 5000)) << "starts playing on its own";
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
    ASSERT_TRUE(spinUntil([&] { return editor->player->currentTime() > MediaTime(4, 1); }, 5000));
    ASSERT_TRUE(spinUntil([&] {
        const MediaTime now = editor->player->currentTime();
        return now.isNumeric() && now < MediaTime(2, 1);
    }, 8000)) << "loops";
    ASSERT_TRUE(spinUntil([&] {
        const MediaTime now = editor->player->currentTime();
        return now > MediaTime(1, 5) && now < MediaTime(3, 1);
    }, 8000)) << "and plays on from the start";
    EXPECT_GT(editor->player->rate(), 0);

    // A re-render whose song cannot be read fails: the movie stays.
    const qint64 size = QFileInfo(movie.path()).size();
    QFile broken(tmp.filePath("broken.mp3"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not music");
    broken.close();
    editor->musicChanged = true;
    editor->audioUrl = Url::fileURLWithPath(broken.fileName());
    editor->recreateVideoFromImages(3);
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(spinUntil([] { return !ProgressHud::isVisible(); }, 60000));
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_EQ(QFileInfo(movie.path()).size(), size);
    EXPECT_EQ(editor->player->currentItem()->url(), movie);
}

TEST_F(EditorRendering, RerenderSwapsTheMovieInThePlayer) {
    auto editor = openEditor(photos(2));
    ASSERT_TRUE(spinUntil([&] { return editor->player != nullptr; }, 120000));
    auto firstItem = editor->player->currentItem();
    const qint64 firstSize = QFileInfo(editor->videoURL.path()).size();
    editor->recreateVideoFromImages(0);
    ASSERT_TRUE(spinUntil([&] { return editor->player->currentItem() != firstItem; }, 120000));
    EXPECT_EQ(editor->videoURL, editor->urlWithFrame);
    EXPECT_NE(QFileInfo(editor->videoURL.path()).size(), firstSize) << "a hard cut encodes differently";
    EXPECT_EQ(ButtonState::imageName(editor->playPauseBtn), "pauseBtn");
    spinFor(800);
    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/editor-preview.png");

    // Done hands the current movie to the share screen.
    Storyboard::registerScreen("ShareViewController", [] { return std::make_shared<ShareViewController>(); });
    editor->doneBtnTapped();
    auto* share = dynamic_cast<ShareViewController*>(nav->topViewController());
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isVideo);
    EXPECT_EQ(share->videoURL, editor->videoURL);
    EXPECT_EQ(share->modalPresentationStyle, 3);
    spinFor(1500);
    window->grab().toImage().save("/tmp/wishreel-shots/share-from-editor.png");
    share->backBtn();
    spinFor(500);
    EXPECT_EQ(nav->topViewController(), editor.get());
}
