/*
 * Drives the music screen on top of a real editor and follows what browsing, previewing and
 * leaving it do to the greeting and its movie. The fixture points the home and temporary folders
 * at a directory of its own, then pushes an editor with or without a first render. Tests go
 * through the editor's menu to the music screen, or hand a song straight to the editor's music
 * panel. Finished movies are judged by their content: the colour of a picture tells which
 * transition was used, and correlating the sound tells which song plays.
 */
#include "MediaFixtures.h"
#include "editor/ItemCells.h"
#include "editor/MusicCatViewController.h"
#include "editor/MusicCatalogue.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/AudioFileDecoder.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerItem.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/SongPickerViewController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A plain colour lets shareOfColour tell from a movie's picture which photo is on show.
Image square(QColor c) {
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

// The first `seconds` of a song's left channel, decoded at the engine's rate (48 kHz) whatever the file's.
std::vector<float> songStart(const Url& song, double seconds) {
    AudioFileDecoder decoder(song);
    // The decoder fills two channels at a time, so `right` has to be as long as `left` even though
    // it is thrown away. One second makes 48,000 values in each.
    std::vector<float> left(size_t(seconds * AudioSource::sampleRate)), right(left.size());
    size_t got = 0;
    while (got < left.size()) {
        // A read may deliver less than was asked for, so each round goes on where the last one
        // stopped.
        const int n = decoder.read(left.data() + got, right.data() + got, int(left.size() - got));
        // The end of the file and a failure both stop the loop. The result is then cut to what was
        // decoded, and correlationAtStart gives 0 for a sound that is too short.
        if (n <= 0) break;
        got += size_t(n);
    }
    left.resize(got);
    return left;
}

// Normalised correlation of the first `seconds` of two sounds (1 = the same sound).
double correlationAtStart(const std::vector<float>& a, const std::vector<float>& b, double seconds) {
    // Counts samples at 48 kHz, so both sounds must have been decoded at that rate. Three seconds
    // are 144,000 samples.
    const size_t n = size_t(seconds * 48000);
    // Too little sound gives 0, which fails the tests' lower limits instead of reading past the
    // end.
    if (a.size() < n || b.size() < n) return 0;
    double ab = 0, aa = 0, bb = 0;
    for (size_t k = 0; k < n; ++k) {
        ab += double(a[k]) * b[k];
        aa += double(a[k]) * a[k];
        bb += double(b[k]) * b[k];
    }
    // Dividing by both energies takes loudness out: if b is half of a, then ab is aa / 2 and the
    // root is aa / 2 as well, which gives 1. A silent sound has no energy and gives 0 instead of a
    // division by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The share of pixels of a movie's picture at `seconds` that are close to `colour`.
double shareOfColour(const Url& movie, double seconds, QColor colour) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    // At 600 units a second, 2.45 s is exactly unit 1470.
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    // Below any real share, so a check that asks for more than some share fails when no picture
    // can be read.
    if (!picture) return -1;
    // Scaling down to 40 x 40 leaves 1600 pixels to compare, each worth 1/1600 of the share.
    const QImage small = picture->scaled(40, 40).convertToFormat(QImage::Format_RGB32);
    int close = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            close += fixtures::near(small.pixelColor(x, y), colour, 40);
    return double(close) / (small.width() * small.height());
}

// Null when nothing is presented, and also when what is presented is of another type, so a test
// that expects an Alert fails on a different screen.
template <typename T> T* presentedBy(ViewController& host) {
    return dynamic_cast<T*>(host.presentedViewController());
}

// Owns the folder, the navigation stack and the window of one test. Setting up makes no editor,
// because each test says through openEditor whether it needs a rendered movie.
class MusicScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The old values are kept before the first one is overwritten. The names are string
        // literals, so the stored pointers outlive this loop.
        for (const char* name : {"TMPDIR", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("TMPDIR", tmp.path().toUtf8());
        qputenv("HOME", tmp.filePath("home").toUtf8());
        qputenv("XDG_DATA_HOME", tmp.filePath("home/.local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.filePath("home/.config").toUtf8());
        // Lets the editor find the music screen by name when its menu item is tapped.
        Storyboard::registerScreen("MusicCatViewController",
                                   [] { return std::make_shared<MusicCatViewController>(); });
    }
    void TearDown() override {
        // The window goes while the variables still point to the test's folder; the old values
        // come back after that.
        window.reset();
        for (const auto& [name, value] : saved)
            qputenv(name, value);
    }
    // An editor on screen, as the home screen pushes it; `render` makes its first movie.
    std::shared_ptr<VideoViewController> openEditor(bool render) {
        // The editor is pushed on top of an empty root screen.
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        window = std::make_unique<Window>(nav);
        window->show();
        auto editor = std::make_shared<VideoViewController>();
        // This and the photos have to be set before the push, as the editor acts on them when it
        // loads.
        editor->btnTag = render ? 1 : 0;
        editor->isFirst = true;
        // Red comes first, so early pictures of a movie are red and blue shows once a transition
        // is under way.
        editor->imgArray = {square(red), square(blue)};
        editor->greeting.photos.resize(2);
        nav->pushViewController(editor, false);
        // Without a render the editor comes back with no player and an empty videoURL, which is
        // much quicker and enough for tests that never look at a movie.
        if (render) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return editor->player != nullptr; }, 120000));
        }
        return editor;
    }
    // Taps MUSIC in the editor's menu and returns the music screen it presents.
    MusicCatViewController* openMusic(VideoViewController& editor) {
        // The click presents the screen before it returns, so no wait is needed. The result is
        // null if something else, or nothing, was presented.
        static_cast<MainBtnsCell*>(editor.mainCollection->cellForItem(3))->click();
        return presentedBy<MusicCatViewController>(editor);
    }
    // Waits until the screen (and its slides) have settled.
    static bool settled(ViewController& screen) {
        // False when something is still presented after five seconds, so callers wrap the call in
        // an expectation.
        return QTest::qWaitFor([&] { return !screen.presentedViewController(); }, 5000);
    }
    // Members are destroyed in reverse order, so being first keeps the folder in place until the
    // window and the navigation stack have gone.
    QTemporaryDir tmp;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
    const QColor red{220, 30, 30}, blue{30, 40, 220};
};

} // namespace

// Goes from the opening state through three categories and back to the closed panel, checking the
// list that each category loads.
TEST_F(MusicScreen, OpensOnBirthdayAndShowsEachCategorysSongs) {
    auto editor = openEditor(false);
    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->modalPresentationStyle, 3);
    EXPECT_EQ(music->topLabel->text(), "Birthday");
    // The song panel's place is held in this constant: -900 keeps it below the screen and 0 brings
    // it up.
    EXPECT_EQ(music->musicViewBottomConstraint.constant(), -900);
    EXPECT_FALSE(music->musicView->isVisible()) << "the panel rests below the screen";
    ASSERT_EQ(music->catTable->numberOfRows(), 7);
    EXPECT_EQ(music->catTable->cellForRow(0)->height(), 190);
    EXPECT_EQ(music->catTable->cellForRow(4)->accessibleName(), "Electronica");
    // The Birthday songs are loaded from the start, although the panel that lists them is still
    // hidden.
    EXPECT_EQ(music->musicTable->numberOfRows(), 20);
    EXPECT_EQ(music->musicTable->cellForRow(0)->textLabel()->text(),
              "  Best Happy Birthday To You Happy Birthday.mp3");

    // Each row gives a category's place in the table, its title, the number of its songs and the
    // names at both ends. Acoustic comes last so that the first screenshot shows it.
    const struct {
        qint64 row;
        QString title;
        int songs;
        QString first, last;
    } cases[] = {{5, "Pop", 9, "Dance", "Sci-fi"},
                 {4, "Electronica", 10, "Adventure pop", "Sweet"},
                 {2, "Acoustic", 11, "A day to remember", "Ukulele"}};
    // The panel stays up between rounds, so the second and third category replace a list that is
    // already on show.
    for (const auto& c : cases) {
        music->catTable->cellForRow(c.row)->click();
        EXPECT_EQ(music->topLabel->text(), c.title);
        EXPECT_EQ(music->topText, c.title);
        EXPECT_EQ(music->musicViewBottomConstraint.constant(), 0);
        ASSERT_EQ(music->musicTable->numberOfRows(), c.songs);
        EXPECT_EQ(music->musicArray.front(), c.first);
        EXPECT_EQ(music->musicArray.back(), c.last);
        TableViewCell* last = music->musicTable->cellForRow(c.songs - 1);
        // The label adds two spaces in front and the extension behind, while musicArray and the
        // accessible name keep the bare song name.
        EXPECT_EQ(last->textLabel()->text(), "  " + c.last + ".mp3");
        EXPECT_EQ(last->height(), 60);
        EXPECT_EQ(last->accessibleName(), c.last);
        EXPECT_FALSE(last->imageView()->image().isNull()) << "the play icon";
    }
    // The constraint changes at the tap but the view slides after it, so the position is waited
    // for: first the upper half of the window, then the end of the slide.
    ASSERT_TRUE(QTest::qWaitFor([&] { return music->musicView->y() < window->height() / 2; }, 3000));
    QTest::qWait(600); // the slide ends
    EXPECT_TRUE(music->musicView->isVisible());
    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/music-acoustic.png");

    music->musicCross();
    EXPECT_EQ(music->musicViewBottomConstraint.constant(), -900);
    // Hiding comes after the slide down, later than the constraint's change checked above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !music->musicView->isVisible(); }, 3000));
    window->grab().toImage().save("/tmp/wishreel-shots/music-categories.png");
}

// A second tap has to replace the first preview, not play over it, and closing the panel ends the
// sound while the choice stays.
TEST_F(MusicScreen, TwoTapsLeaveOnePreviewAndCloseKeepsTheSong) {
    auto editor = openEditor(false);
    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    music->musicTable->cellForRow(0)->click();
    ASSERT_TRUE(music->player);
    // A weak pointer does not keep the player alive, so its expiry shows that nobody holds the
    // first preview any longer.
    const std::weak_ptr<Player> first = music->player;
    music->musicTable->cellForRow(10)->click();
    EXPECT_TRUE(first.expired()) << "the first preview is stopped and gone";
    ASSERT_TRUE(music->player);
    const Url song = Bundle::urlForResource("Happy Birthday Song", "mp3");
    EXPECT_EQ(music->player->currentItem()->url(), song);
    EXPECT_EQ(music->selectedSong, "Happy Birthday Song");
    EXPECT_EQ(music->audioUrl, song);
    // A rate above 0 means that the player is running, which may take a moment after the tap.
    EXPECT_TRUE(QTest::qWaitFor([&] { return music->player->rate() > 0; }, 5000));

    music->musicCross();
    EXPECT_FALSE(music->player);
    EXPECT_EQ(music->selectedSong, "Happy Birthday Song");
    EXPECT_EQ(editor->presentedViewController(), music) << "the screen stays";
}

TEST_F(MusicScreen, AMissingSongIsGreyedAndNeverChosen) {
    auto editor = openEditor(false);
    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    // The list is put in by hand with one unknown and one real name, so the two cells can be
    // compared. The table shows it after reloadData.
    music->musicArray = {"No such song", "Happy Birthday Song"};
    music->musicTable->reloadData();
    TableViewCell* missing = music->musicTable->cellForRow(0);
    EXPECT_EQ(missing->accessibleName(), "No such song (missing)");
    EXPECT_NE(missing->textLabel()->styleSheet(),
              music->musicTable->cellForRow(1)->textLabel()->styleSheet());
    // The grey cell still takes the tap, but answers with an alert instead of a preview and leaves
    // the selection empty.
    missing->click();
    EXPECT_TRUE(music->selectedSong.isEmpty());
    EXPECT_FALSE(music->player);
    auto* alert = presentedBy<Alert>(*music);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().contains("No such song")) << alert->message().toStdString();
}

// Back has to drop even a song that was tapped, and Done with no tap has nothing to hand over. In
// both cases the greeting keeps its song and no render begins.
TEST_F(MusicScreen, BackAndDoneWithoutASongSendNothing) {
    auto editor = openEditor(false);
    const std::function<void(MusicCatViewController&)> leave[] = {
        [](MusicCatViewController& music) {
            music.musicTable->cellForRow(3)->click();
            music.backBtn();
        },
        [](MusicCatViewController& music) { music.musicDone(); }, // no song tapped
    };
    for (const auto& action : leave) {
        MusicCatViewController* music = openMusic(*editor);
        ASSERT_NE(music, nullptr);
        // Watches the screen without owning it, so the test itself does not delay its release.
        const std::weak_ptr<ViewController> screen = music->weak_from_this();
        // `music` is a plain pointer and must not be used after this call, because leaving the
        // screen leads to its destruction.
        action(*music);
        // The editor lets go of the screen at once, while the object lives on until its slide has
        // ended; hence a direct check here and a wait for the next one.
        EXPECT_FALSE(editor->presentedViewController());
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.expired(); }, 5000))
            << "the screen and its preview are gone once it has slid away";
        EXPECT_EQ(editor->greeting.song, "Ravello Happy Birthday");
        EXPECT_FALSE(ProgressHud::isVisible()) << "no render started";
        // The editor was opened without a render, so an empty URL shows that none was made since.
        EXPECT_TRUE(editor->videoURL.isEmpty());
    }
}

// The header's "Cut to the beat" switch shows the greeting's; leaving with it changed renders the
// slideshow cut to the beat (Back or Done alike), with the song it has.
TEST_F(MusicScreen, TheBeatSwitchIsTheGreetingsAndLeavingWithItChangedRenders) {
    // A first movie is needed here, so that the new one can be told from it by its URL.
    auto editor = openEditor(true);
    ASSERT_TRUE(editor->player);
    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->beatSwitch, nullptr);
    EXPECT_EQ(music->beatSwitch->accessibleName(), "Cut to the beat");
    EXPECT_FALSE(music->beatSwitch->isChecked());
    // Taken before the switch is clicked, so it stays the old movie's URL however early the render
    // ends.
    const Url before = editor->videoURL;
    music->beatSwitch->click();
    music->backBtn();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->videoURL != before && !ProgressHud::isVisible(); }, 120000));
    EXPECT_TRUE(editor->greeting.cutToBeat);
    EXPECT_EQ(editor->greeting.song, "Ravello Happy Birthday");

    // This is a new music screen, so a switch that is on must have read its state from the
    // greeting.
    music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->beatSwitch->isChecked()) << "the greeting's choice";
}

// The movie has to change in two ways at once: the tapped song replaces the one in use, and a
// transition set in the greeting beforehand is kept.
TEST_F(MusicScreen, DoneRerendersWithTheTappedSongKeepingTheTransition) {
    auto editor = openEditor(true);
    ASSERT_TRUE(editor->player);
    const Url firstMovie = editor->videoURL;
    // The first render's "Circle" is well under way at 2.45 s; a hard cut ("None") still shows the first
    // photo.
    ASSERT_LT(shareOfColour(firstMovie, 2.45, red), 0.9);
    // Set in the greeting alone, with no render, so the movie made by Done is the first to use it.
    editor->greeting.transition = 0;
    // A song of the user's own was in use.
    editor->greeting.songFile = fixtures::makeTone(tmp.filePath("own.m4a"), 3).path();

    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    music->musicTable->cellForRow(10)->click(); // "Happy Birthday Song"
    // The new movie has arrived when the player's item differs from this one.
    const auto before = editor->player->currentItem();
    music->musicDone();
    // Done starts the render before it returns.
    EXPECT_TRUE(ProgressHud::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
    EXPECT_TRUE(settled(*editor));
    EXPECT_EQ(editor->greeting.song, "Happy Birthday Song");
    EXPECT_TRUE(editor->greeting.songFile.isEmpty()) << "the catalogue song replaces the user's own";
    const Url song = Bundle::urlForResource("Happy Birthday Song", "mp3");
    // The editor's index follows the greeting's transition, not the one used for the first movie.
    EXPECT_EQ(editor->currentSlideIndex, 0);
    // With a hard cut the picture at 2.45 s is still the red photo almost everywhere. The first
    // movie had less than 90 percent red at the same moment, so the two limits tell the
    // transitions apart.
    EXPECT_GT(shareOfColour(editor->videoURL, 2.45, red), 0.95) << "rendered with the chosen transition";
    // Compares the first second. Correlation ignores a change of level, so the limit of 0.8 allows
    // for what the render does to the sound.
    EXPECT_GT(correlationAtStart(fixtures::decodeAudio(editor->videoURL), songStart(song, 1.0), 1.0), 0.8)
        << "the movie plays the tapped song";
}

// A song the render cannot use (missing from the bundle, or a file gone since it was picked) is
// told in the song's alert, and the greeting keeps the song it had.
TEST_F(MusicScreen, ASongThatCannotBeRenderedKeepsTheSongBefore) {
    // No first movie is needed, as neither attempt may get as far as changing the greeting.
    auto editor = openEditor(false);
    // Both lambdas are wrapped by hand because a braced list with `auto` needs elements of one
    // type, and each lambda has its own.
    const auto tries = {std::function<void()>([&] { editor->musicPanel->sendSelectedSong("No such song"); }),
                        std::function<void()>([&] {
                            // The file is made and then removed, which gives a well-formed URL
                            // that leads nowhere.
                            const Url gone = fixtures::makeTone(tmp.filePath("gone.m4a"), 2);
                            QFile::remove(gone.path());
                            editor->musicPanel->sendLibrarySong(gone);
                        })};
    for (const auto& attempt : tries) {
        attempt();
        // Passes at once if no render began, and otherwise waits for it to end; the alert has to
        // be there by then.
        ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 60000));
        auto* alert = presentedBy<Alert>(*editor);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "The song could not be used");
        EXPECT_FALSE(alert->message().isEmpty());
        EXPECT_EQ(editor->greeting.song, "Ravello Happy Birthday");
        EXPECT_TRUE(editor->greeting.songFile.isEmpty());
        // The alert has to be gone before the next round, or presentedBy would find the old one
        // and the second attempt would pass on the first one's alert.
        alert->triggerAction(0);
        EXPECT_TRUE(settled(*editor));
    }
}

// Goes through the song picker three ways on one editor: cancelled, passed over with an unusable
// file, and used to pick a song. It then changes the transition to see that the picked song stays.
TEST_F(MusicScreen, ASongFromTheMusicFolderReplacesTheMovieSound) {
    const QString musicFolder = tmp.filePath("home/Music");
    // HOME points into the test's folder, so this is the music folder the picker reads. The
    // subfolder holds the one real song, which shows that the search goes down into folders.
    ASSERT_TRUE(QDir().mkpath(musicFolder + "/album"));
    const Url mine = fixtures::makeTone(musicFolder + "/album/mine.m4a", 4, 1800);
    // Two files that must not be listed: one has a song's extension but text inside, the other is
    // a text file by name as well.
    QFile bad(musicFolder + "/bad.mp3"), notes(musicFolder + "/notes.txt");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly) && notes.open(QIODevice::WriteOnly));
    bad.write(QByteArray("not a song at all\n").repeated(100));
    notes.write("liner notes");
    // Closing writes the contents out to disk before the picker or the editor reads them.
    bad.close();
    notes.close();

    auto editor = openEditor(true);
    const Url movie = editor->videoURL;
    // Counted before the song changes; a new song may replace the sound but not alter the number
    // of pictures.
    const int frames = fixtures::countVideoFrames(movie);

    // Opens the picker from "My Music" and waits for the folder to be read.
    auto openPicker = [&]() -> SongPickerViewController* {
        // Returns null when a screen on the way does not appear, and leaves it to the caller to
        // assert. It is used twice, so each use starts again from the editor's menu.
        MusicCatViewController* music = openMusic(*editor);
        if (!music) return nullptr;
        music->catTable->cellForRow(0)->click();
        auto* picker = presentedBy<SongPickerViewController>(*music);
        if (picker) {
            // The folder is read while the picker is already on screen, so songs() is complete
            // only after this.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 10000));
        }
        return picker;
    };
    // Cancel leaves everything as it was.
    SongPickerViewController* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->prompt, "Pick a Song");
    ASSERT_EQ(picker->songs().size(), 1) << "sound files only, subfolders included";
    EXPECT_EQ(picker->songs()[0].url, mine);
    EXPECT_EQ(picker->songs()[0].title, "mine") << "no title tag: the file's name";
    EXPECT_NEAR(picker->songs()[0].seconds, 4.0, 0.01);
    QTest::qWait(500); // the picker's slide ends, for the shot
    window->grab().toImage().save("/tmp/wishreel-shots/music-picker.png");
    picker->cancel();
    // Cancelling closes the picker alone; the music screen under it is still presented by the
    // editor.
    auto* music = presentedBy<MusicCatViewController>(*editor);
    ASSERT_NE(music, nullptr);
    // The picker has to be gone before Back is used on the screen that presented it.
    EXPECT_TRUE(settled(*music));
    music->backBtn();
    EXPECT_TRUE(settled(*editor));

    // A file that is not sound (the picker does not list it) is refused before anything is exported.
    editor->musicPanel->sendLibrarySong(Url::fileURLWithPath(bad.fileName()));
    // The refusal comes before sendLibrarySong returns, so the alert is checked without a wait,
    // and the movie has to be the same as before.
    ASSERT_NE(presentedBy<Alert>(*editor), nullptr);
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_TRUE(editor->greeting.songFile.isEmpty());
    presentedBy<Alert>(*editor)->triggerAction(0);
    EXPECT_TRUE(settled(*editor));

    // A song of the user's own: the slideshow is rendered with it and played; no other file is made.
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    // Item 0 is the only song listed, the tone in the subfolder.
    picker->pick(0);
    // The checks that follow do not wait, so by the time the greeting names the song the render
    // must be over, the new movie in the player and the music screen gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->greeting.songFile == mine.path(); }, 60000));
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_FALSE(editor->presentedViewController()) << "the music screen has gone";
    EXPECT_NE(editor->videoURL, movie);
    EXPECT_TRUE(QDir(Paths::temporaryDirectory()).entryList({"*.m4a"}).isEmpty()) << "no song export";
    EXPECT_EQ(editor->player->currentItem()->url(), editor->videoURL);
    // The same number of pictures as in the first movie.
    EXPECT_EQ(fixtures::countVideoFrames(editor->videoURL), frames);
    const std::vector<float> song = fixtures::decodeAudio(mine);
    const std::vector<float> merged = fixtures::decodeAudio(editor->videoURL);
    // The tone lasts four seconds and three of them are compared, which stays clear of its end.
    EXPECT_GT(correlationAtStart(merged, song, 3.0), 0.9);

    // A later transition change keeps the user's song.
    const auto before = editor->player->currentItem();
    // Renders again with transition 0 and no mention of a song, so the sound has to come from the
    // greeting.
    editor->recreateVideoFromImages(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player->currentItem() != before; }, 120000));
    EXPECT_GT(correlationAtStart(fixtures::decodeAudio(editor->videoURL), song, 3.0), 0.9);
}

// While the song panel is open, Tab must go round inside it and Escape must close it alone. An
// alert on top takes Escape first, and a closed panel lets the focus go again.
TEST_F(MusicScreen, TheOpenSongPanelKeepsTheKeyboardAndEscapeClosesIt) {
    auto editor = openEditor(false);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MusicCatViewController* music = openMusic(*editor);
    ASSERT_NE(music, nullptr);
    // Opening the panel then has to take the focus away from a control outside it, or the first
    // Tab would move along the categories.
    music->catTable->setFocus(); // the keyboard starts on the categories
    music->catTable->cellForRow(2)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return music->musicView->isVisible(); }, 3000));
    const auto inPanel = [&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && music->musicView->isAncestorOf(focused);
    };
    // Around the whole panel (its two buttons and every song) and back, each way.
    const int stops = 2 + int(music->musicTable->numberOfRows()) + 3;
    // Acoustic has 11 songs, so `stops` is 2 + 11 + 3 = 16. The three extra presses force the walk
    // past the end and round again, first forward and then backward with Shift.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QSet<QWidget*> reached;
        for (int i = 0; i < stops; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            // Checked after each press, because the next key goes to whatever has the focus and
            // would carry on outside the panel.
            ASSERT_TRUE(inPanel()) << "Tab " << i << " left the panel for "
                                   << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->accessibleName()
                                           : QString("nothing"))
                                          .toStdString();
            reached << QApplication::focusWidget();
        }
        // Staying inside is not enough, as a focus stuck on one widget would do that too; at least
        // three different widgets have to be reached in each direction.
        EXPECT_GE(reached.size(), 3);
    }
    // An alert over the screen has the keyboard to itself: Escape does not close the panel under it.
    music->musicArray = {"No such song"};
    // The one-song list gives a row whose tap brings up an alert while the panel is still open.
    music->musicTable->reloadData();
    music->musicTable->cellForRow(0)->click();
    auto* alert = presentedBy<Alert>(*music);
    ASSERT_NE(alert, nullptr);
    alert->view()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // 0 means that the panel is still up after the alert had the key.
    EXPECT_EQ(music->musicViewBottomConstraint.constant(), 0);
    // Escape may have closed the alert already, so it is dismissed here just when it is still
    // presented.
    if (auto* still = presentedBy<Alert>(*music)) still->triggerAction(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !music->presentedViewController(); }, 3000));

    // With the alert gone, the focus goes back to a song in the panel, so that Escape is sent from
    // inside it.
    music->musicTable->cellForRow(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(music->musicViewBottomConstraint.constant(), MusicCatViewController::panelHidden);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !music->musicView->isVisible(); }, 3000));
    EXPECT_EQ(editor->presentedViewController(), music) << "Escape closed the panel, not the screen";
    // Closed, the panel lets Tab go back to the categories.
    music->catTable->setFocus();
    // The wait above has seen the panel hidden, so Tab from the categories must now find its next
    // stop elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(inPanel());
}
