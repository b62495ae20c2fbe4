/*
 * Drives ShareViewController the way its buttons do and checks what comes of it: the alert or
 * sheet it presents, the files in the test's own folders, the save counter in UserDefaults and the
 * lines on the debug console. The mode, movie and picture have to be set before view() is first
 * called, since loading builds the player from them and starts the counter. Movie saves report
 * through the event loop, so those tests wait for an alert; picture saves report before the
 * button's call returns. A second fixture puts the screen in a real window and judges it by pixels
 * of a grab.
 */
#include "SanitizedBuild.h"
#include "ShareFixture.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "share/ActivitySheetViewController.h"
#include "share/RatingPrompt.h"
#include "share/SchemeHandlers.h"
#include "share/ShareViewController.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
class ShareScreenTest : public ShareFixture {
  protected:
    // The fields go in before view(), because loading reads them: a movie set later would find no
    // player made for it. A left-out movie is an empty Url and a left-out picture a null QImage,
    // which the tests use for the cases with nothing to save or share.
    std::shared_ptr<ShareViewController> loadedScreen(bool isVideo, Url movie = {}, QImage image = {}) {
        auto screen = std::make_shared<ShareViewController>();
        screen->isVideo = isVideo;
        screen->videoURL = std::move(movie);
        screen->finalImage = std::move(image);
        screen->view();
        return screen;
    }

    // The cast gives null both when nothing is presented and when something other than an alert
    // is, so waiting for a non-null result waits for an alert in particular.
    static Alert* presentedAlert(ShareViewController& screen) {
        return dynamic_cast<Alert*>(screen.presentedViewController());
    }
    static ActivitySheetViewController* presentedSheet(ShareViewController& screen) {
        return dynamic_cast<ActivitySheetViewController*>(screen.presentedViewController());
    }
    // An ASSERT in here returns from this helper only, not from the test that called it. The
    // number of actions is checked before the first one is read, so an alert without buttons fails
    // instead of reading past the end.
    static void expectAlert(ShareViewController& screen, const QString& title, const QString& message,
                            const QString& button) {
        Alert* alert = presentedAlert(screen);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0].title, button);
    }
};

// Loading writes the counter only when none is stored, as 1, and leaves a stored one alone. So 4
// stays 4 and requests the prompt, 3 stays 3 and only logs the count, and a first run logs
// nothing. Other tests rely on this when they expect 1 from loading.
TEST_F(ShareScreenTest, LoadingPacesTheRatingPromptByTheSaveCounter) {
    struct Case {
        // No value means that the key is absent, which differs from a stored 0: the first becomes
        // 1 silently, the second stays 0 and requests the prompt.
        std::optional<qint64> stored;
        qint64 storedAfter;
        QString logged; // empty: nothing logged
    };
    const Case cases[] = {
        {std::nullopt, 1, ""},          {1, 1, "Rating prompt requested"}, {2, 2, "Rating prompt requested"},
        {3, 3, "App run count is : 3"}, {4, 4, "Rating prompt requested"}, {0, 0, "Rating prompt requested"},
        {7, 7, "App run count is : 7"}, {-3, -3, "App run count is : -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : -999);
        // The case before left its counter behind, so the key goes first; otherwise the case
        // without a stored value would see the old number.
        UserDefaults::removeKey(RatingPrompt::counterKey);
        if (c.stored) UserDefaults::setInteger(RatingPrompt::counterKey, *c.stored);
        loggedLines().clear();
        // The screen is dropped at once, as all that is checked here happens while it loads.
        loadedScreen(false);
        EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), c.storedAfter);
        EXPECT_EQ(loggedLines(), c.logged.isEmpty() ? QStringList() : QStringList{c.logged});
    }
}

// Saves the same movie twice from one screen. The second save must neither replace the first file
// nor be refused, and each one calls movieKept and adds one to the counter.
TEST_F(ShareScreenTest, EverySaveOfTheMovieMakesANewFileAndCountsTheSave) {
    const Url movie = sampleMovie();
    ASSERT_FALSE(movie.isEmpty());
    auto screen = loadedScreen(true, movie);
    int kept = 0;
    screen->movieKept = [&] { ++kept; };
    for (int save = 1; save <= 2; ++save) {
        screen->saveBestQuality();
        // The result of a movie save arrives through the event loop, so the alert is not expected
        // right after the call.
        ASSERT_TRUE(waitFor([&] { return presentedAlert(*screen) != nullptr; }));
        expectAlert(*screen, "Saved !", "Video saved to gallery.", "Okay");
        presentedAlert(*screen)->triggerAction(0);
        // The alert has to be gone as soon as its button is pressed, or the next pass would take
        // it for the result of the second save.
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    EXPECT_EQ(kept, 2) << "each save tells the movie is kept";
    const QStringList saved = filesIn(Paths::videosDirectory());
    ASSERT_EQ(saved.size(), 2);
    for (const QString& name : saved) {
        EXPECT_TRUE(name.endsWith(".mp4"));
        // Equal sizes show that the whole movie arrived. The folder strings from Paths end with
        // their own slash, so a name is simply added.
        EXPECT_EQ(QFile(Paths::videosDirectory() + name).size(), QFile(movie.path()).size());
    }
    EXPECT_TRUE(QFile::exists(movie.path()));                            // the screen never deletes the movie
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 3); // 1 from loading, +2 saves
    settleAnimations();
}

// Starts a second save before the first has reported. Neither result may be lost: the second alert
// has to wait until the first is dismissed.
TEST_F(ShareScreenTest, TwoSavesCloseTogetherMakeTwoFilesAndBothAlertsShowInTurn) {
    // Big enough for the two copies to run at the same time.
    const QString movie = Paths::temporaryDirectory() + "big.mp4";
    QFile big(movie);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Writes 16 blocks of 1 MiB, from 'a' to 'p', 16,777,216 bytes in all. This is no playable
    // movie, and saveBestQuality() still keeps it at its full size.
    for (int mb = 0; mb < 16; ++mb)
        big.write(QByteArray(1 << 20, char('a' + mb)));
    big.close();
    auto screen = loadedScreen(true, Url::fileURLWithPath(movie));
    screen->saveBestQuality();
    screen->saveBestQuality();
    // Two names are not enough, since a copy that is still being written may already be listed;
    // both files must also have reached the full size.
    const auto bothSaved = [&] {
        const QStringList saved = filesIn(Paths::videosDirectory());
        return saved.size() == 2 && std::all_of(saved.begin(), saved.end(), [&](const QString& name) {
                   return QFile(Paths::videosDirectory() + name).size() == big.size();
               });
    };
    ASSERT_TRUE(waitFor([&] { return bothSaved() && presentedAlert(*screen) != nullptr; }));
    waitFor([] { return false; }, 0.3); // both results have come while the first alert is up
    // There is no waiting inside this loop: once the first alert is dismissed, the second must be
    // up by the time triggerAction() returns.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_NE(presentedAlert(*screen), nullptr);
        expectAlert(*screen, "Saved !", "Video saved to gallery.", "Okay");
        presentedAlert(*screen)->triggerAction(0);
    }
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 3); // 1 from loading, +2 saves
}

TEST_F(ShareScreenTest, AMovieSaveThatFailsSaysWhyAndIsNotCounted) {
    // Nothing is ever written at this path, so the save has no file to read. The alert must name
    // the file, and neither movieKept nor the counter may react.
    auto screen = loadedScreen(true, Url::fileURLWithPath(Paths::temporaryDirectory() + "gone.mp4"));
    bool kept = false;
    screen->movieKept = [&] { kept = true; };
    screen->saveBestQuality();
    ASSERT_TRUE(waitFor([&] { return presentedAlert(*screen) != nullptr; }));
    EXPECT_EQ(presentedAlert(*screen)->title(), "Error while saving !");
    EXPECT_TRUE(presentedAlert(*screen)->message().contains("gone.mp4"));
    EXPECT_TRUE(filesIn(Paths::videosDirectory()).isEmpty());
    EXPECT_FALSE(kept);
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 1); // from loading only
}

// Save asks for the size first, showing each; a movie already within a message's size is kept as it
// is either way, and a file that is not a movie is only offered as it is.
TEST_F(ShareScreenTest, SaveOffersBestQualityAndForMessagesWithTheirSizes) {
    const Url movie = sampleMovie();
    ASSERT_FALSE(movie.isEmpty());
    // Megabytes here are 1,000,000 bytes with one decimal, so a file of 2,340,000 bytes reads "2.3
    // MB". The alert's titles must round the same way to match.
    const QString size = QString("%1 MB").arg(QFile(movie.path()).size() / 1e6, 0, 'f', 1);
    auto screen = loadedScreen(true, movie);
    int kept = 0;
    screen->movieKept = [&] { ++kept; };
    // Opens the Save choice, checks all its titles and presses the one named. The titles are
    // gathered in the order of the actions, so a title's index is also its action's index.
    const auto choose = [&](const QString& action) {
        screen->saveBtn();
        Alert* choice = presentedAlert(*screen);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->title(), "Save the movie");
        QStringList titles;
        for (const Alert::Action& offered : choice->actions())
            titles << offered.title;
        EXPECT_EQ(titles,
                  QStringList({"Best quality (" + size + ")", "For messages (" + size + ")", "Cancel"}));
        choice->triggerAction(size_t(titles.indexOf(action)));
    };
    // Cancel is pressed first so that the single file and the counter of 2 checked further down
    // also show that cancelling saved and counted nothing.
    choose("Cancel");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    choose("For messages (" + size + ")");
    ASSERT_TRUE(waitFor([&] { return presentedAlert(*screen) != nullptr; }));
    expectAlert(*screen, "Saved !", "Video saved to gallery.", "Okay");
    presentedAlert(*screen)->triggerAction(0);
    const QStringList saved = filesIn(Paths::videosDirectory());
    ASSERT_EQ(saved.size(), 1);
    // The sample already fits in a message, so choosing that size must give a file as large as the
    // original.
    EXPECT_EQ(QFile(Paths::videosDirectory() + saved[0]).size(), QFile(movie.path()).size());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 2); // 1 from loading, +1 save

    // The name ends in .mp4 but the content is five letters of text, so the choice has to come
    // from what the file holds and not from its name.
    const QString notAMovie = Paths::temporaryDirectory() + "notes.mp4";
    QFile notes(notAMovie);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("notes") > 0);
    notes.close();
    auto other = loadedScreen(true, Url::fileURLWithPath(notAMovie));
    other->saveBtn();
    ASSERT_NE(presentedAlert(*other), nullptr);
    EXPECT_EQ(presentedAlert(*other)->actions().size(), 2u) << "as it is, or cancel";
    // With two actions offered, index 1 is the cancel button; nothing is saved for this file.
    presentedAlert(*other)->triggerAction(1);
    settleAnimations();
}

// Goes through Save and Share with movie mode on and no movie set. Both must stop quietly, with no
// alert, no file and no change to the counter.
TEST_F(ShareScreenTest, MovieModeWithoutAMovieHasNoPlayerAndSavesSharesOrCountsNothing) {
    auto screen = loadedScreen(true);
    EXPECT_EQ(screen->player, nullptr);
    screen->saveBtn();
    screen->shareBtn();
    // The condition never holds, so this runs the event loop for the full 0.2 s and gives a late
    // alert or file the time to show up.
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(filesIn(Paths::videosDirectory()).isEmpty());
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 1); // from loading only
}

// The alert is checked straight after saveBtn() with no waiting, so a picture save must have
// written its file and presented its result before it returns.
TEST_F(ShareScreenTest, SavingTheStillImageReportsTheResult) {
    auto screen = loadedScreen(false, {}, samplePicture());
    screen->saveBtn();
    expectAlert(*screen, "", "Photo saved to gallery.", "Okay");
    // QString compares a null string equal to an empty one, so expectAlert() cannot tell the two
    // apart and the difference needs its own check.
    EXPECT_FALSE(presentedAlert(*screen)->title().isNull()); // an empty title, not an absent one
    ASSERT_EQ(filesIn(Paths::picturesDirectory()).size(), 1);
    EXPECT_EQ(QImage(Paths::picturesDirectory() + filesIn(Paths::picturesDirectory())[0]).size(),
              QSize(240, 240));
    // Loading stored 1 and the one save added 1.
    EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 2);

    // An empty image cannot be saved; neither Save nor the Photos button counts what was not saved.
    auto empty = loadedScreen(false);
    // The first pass presses Save, the second the media button with tag 0. Both lead to the same
    // error alert for an empty picture.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "Save" : "Photos button");
        press == 0 ? empty->saveBtn() : empty->mediabuttonTapped(0);
        ASSERT_NE(presentedAlert(*empty), nullptr);
        EXPECT_EQ(presentedAlert(*empty)->title(), "Error while saving !");
        EXPECT_FALSE(presentedAlert(*empty)->message().isEmpty());
        // Still 2: loading the second screen found a stored counter and left it, and neither
        // failed save added to it.
        EXPECT_EQ(UserDefaults::integerForKey(RatingPrompt::counterKey), 2);
        presentedAlert(*empty)->triggerAction(0);
    }
    EXPECT_EQ(filesIn(Paths::picturesDirectory()).size(), 1);
}

TEST_F(ShareScreenTest, TheMediaRowNamesWhatIsShown) {
    for (const auto& [isVideo, text] :
         {std::pair{true, "Send the movie to"}, {false, "Send the picture to"}}) {
        SCOPED_TRACE(text);
        // Neither a movie nor a picture is given, so the wording must follow from isVideo alone.
        auto screen = loadedScreen(isVideo);
        // The label is found by how its text begins, among all the labels below the screen's view;
        // a changed opening of the text makes this search fail.
        const auto labels = screen->view()->findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [](const QLabel* l) { return l->text().startsWith("Send the "); });
        ASSERT_NE(label, labels.end());
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ((*label)->text().toStdString(), text);
        EXPECT_EQ((*label)->accessibleName().toStdString(), text);
    }
}

TEST_F(ShareScreenTest, MediaButtonTagsOutsideZeroToFiveDoNothing) {
    // All three applications count as installed, so a tag that does nothing cannot owe it to a
    // missing one.
    installed = {"fb://", "twitter://", "instagram://app"};
    auto screen = loadedScreen(false, {}, samplePicture());
    for (int tag : {-1, 6, 7, 100})
        screen->mediabuttonTapped(tag);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Besides presenting nothing, a stray tag must leave no saved picture and no hand-off file for
    // Instagram or WhatsApp.
    EXPECT_TRUE(filesIn(Paths::picturesDirectory()).isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::temporaryDirectory() + "instagram.ig"));
    EXPECT_FALSE(QFile::exists(Paths::documentsDirectory() + "whatsAppTmp.wai"));
}

TEST_F(ShareScreenTest, SocialApplicationsThatAreNotInstalledAreNamed) {
    const std::pair<int, QString> cases[] = {{1, "Please install Facebook to share Photo."},
                                             {2, "Please install Instagram to share Photo."},
                                             {3, "Please install Twitter to share Photo."}};
    for (const auto& [tag, message] : cases) {
        // Each case gets a new screen, so the alert of the case before cannot be mistaken for this
        // one. The `installed` list is left empty here.
        auto screen = loadedScreen(false, {}, samplePicture());
        screen->mediabuttonTapped(tag);
        expectAlert(*screen, "Message !", message, "OK");
    }
}

TEST_F(ShareScreenTest, InstagramHandsOffTheImageAndStopsSilentlyWithoutOne) {
    installed = {"instagram://app"};
    const QString handOff = Paths::temporaryDirectory() + "instagram.ig";

    auto movieMode = loadedScreen(true); // the empty still image gives no JPEG
    movieMode->mediabuttonTapped(2);
    EXPECT_EQ(movieMode->presentedViewController(), nullptr);
    EXPECT_FALSE(QFile::exists(handOff));

    auto screen = loadedScreen(false, {}, samplePicture());
    screen->mediabuttonTapped(2);
    ASSERT_NE(presentedSheet(*screen), nullptr);
    EXPECT_EQ(presentedSheet(*screen)->item().path(), handOff);
    EXPECT_EQ(presentedSheet(*screen)->kind(), "com.instagram.photo");
    // The screen holds on to the very sheet it presents, not to a second one.
    EXPECT_EQ(screen->documentInteractionController.get(), presentedSheet(*screen));
    QFile file(handOff);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The .ig extension says nothing about the format, so the bytes themselves are checked: first
    // the JPEG marker, then a full decode to the picture's size.
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("\xFF\xD8")); // JPEG
    EXPECT_EQ(QImage::fromData(data).size(), QSize(240, 240));
}

// The `installed` list stays empty, yet the sheet appears: this button does not ask for the
// application first. In movie mode there is no picture to hand over, so it presents nothing and
// writes no file.
TEST_F(ShareScreenTest, WhatsAppTakesWhatTheImageViewShows) {
    const QString handOff = Paths::documentsDirectory() + "whatsAppTmp.wai";
    auto movieMode = loadedScreen(true);
    movieMode->mediabuttonTapped(4);
    EXPECT_EQ(movieMode->presentedViewController(), nullptr);
    EXPECT_FALSE(QFile::exists(handOff));

    auto screen = loadedScreen(false, {}, samplePicture());
    screen->mediabuttonTapped(4);
    ASSERT_NE(presentedSheet(*screen), nullptr);
    EXPECT_EQ(presentedSheet(*screen)->kind(), "net.whatsapp.image");
    // The format is named because the .wai extension is not that of an image format.
    EXPECT_EQ(QImage(handOff, "JPEG").size(), QSize(240, 240));
}

// With the application present, the tap gets past the "Please install" message and ends at the
// login message instead.
TEST_F(ShareScreenTest, FacebookInstalledWithoutAComposerAsksToLogIn) {
    installed = {"fb://"};
    auto screen = loadedScreen(false, {}, samplePicture());
    screen->mediabuttonTapped(1);
    expectAlert(*screen, "Message !", "Login to Facebook first.", "OK");
}

// A slow desktop: an `xdg-mime` first on PATH that takes a second, knows a
// handler for "fb" only, and notes every scheme it is asked about. The answers
// are kept for the process, so only one test may ask the desktop for real.
class SlowSchemeQuery {
  public:
    // Writes the script and puts its folder first on PATH. The script's third argument is the type
    // asked for, such as x-scheme-handler/fb; it is noted before the sleep, so a query shows in
    // the list even while it is running. An empty answer means no handler.
    SlowSchemeQuery() : path_(qgetenv("PATH")) {
        QFile script(folder_.filePath("xdg-mime"));
        script.open(QIODevice::WriteOnly);
        script.write(QString("#!/bin/sh\n"
                             "echo \"$3\" >> '%1'\n"
                             "sleep 1\n"
                             "if [ \"$3\" = x-scheme-handler/fb ]; then echo facebook.desktop; fi\n")
                         .arg(folder_.filePath("asked"))
                         .toUtf8());
        // Closing writes out the script and releases it: Linux refuses to run a file that is still
        // open for writing.
        script.close();
        // A newly created file is not executable, and without this bit the search along PATH would
        // pass over the script.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        // The old PATH stays behind the folder, as the script itself needs `sleep`.
        qputenv("PATH", folder_.path().toUtf8() + ":" + path_);
    }
    // The body runs before the members are destroyed, so PATH stops naming the folder before
    // QTemporaryDir removes it.
    ~SlowSchemeQuery() { qputenv("PATH", path_); }

    // The schemes asked about so far, in alphabetical order.
    QStringList asked() const {
        // The file does not exist until the first query, which counts as nothing asked. Lines are
        // sorted because queries may end up in any order, but repeats are kept, so a scheme asked
        // about twice would show.
        QFile file(folder_.filePath("asked"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

  private:
    QTemporaryDir folder_;
    QByteArray path_;
};

TEST_F(ShareScreenTest, MediaButtonsAskTheDesktopOnceAndNeverWaitForItOnTheEventLoop) {
    SlowSchemeQuery desktop;
    // Puts the real desktop query in place of the answers from `installed`, so the taps below
    // reach the script.
    ShareViewController::canOpenURL = SchemeHandlers::canOpenURL;
    const std::pair<int, QString> taps[] = {{1, "Login to Facebook first."},
                                            {3, "Please install Twitter to share Photo."}};

    auto screen = loadedScreen(false, {}, samplePicture());
    for (const auto& [tag, message] : taps) {
        SCOPED_TRACE(tag);
        QElapsedTimer tap;
        tap.start();
        screen->mediabuttonTapped(tag);
        // A tap that waited for the script would take 1000 ms or more, as the script sleeps for a
        // second.
        EXPECT_LT(tap.elapsed(), timeBound(50));
        // The answer comes while the event loop runs, and only then can the alert be presented.
        ASSERT_TRUE(QTest::qWaitFor([&] { return presentedAlert(*screen) != nullptr; }, 5000));
        expectAlert(*screen, "Message !", message, "OK");
        presentedAlert(*screen)->triggerAction(0);
    }

    // The answers stay known for the process: the next screen has them at once.
    auto next = loadedScreen(false, {}, samplePicture());
    for (const auto& [tag, message] : taps) {
        // No waiting this time: the alert must be up when the tap returns, which is only possible
        // if the answer was already known.
        next->mediabuttonTapped(tag);
        expectAlert(*next, "Message !", message, "OK");
        presentedAlert(*next)->triggerAction(0);
    }
    // Each scheme appears once in spite of the repeated taps. Instagram is listed although no tap
    // here is for it, so the schemes are not asked about one by one as their buttons are pressed.
    EXPECT_EQ(desktop.asked(),
              QStringList({"x-scheme-handler/fb", "x-scheme-handler/instagram", "x-scheme-handler/twitter"}));
}

TEST_F(ShareScreenTest, ShareOffersTheMovieOrTheImageOnTheSheet) {
    auto movieScreen = loadedScreen(true, sampleMovie());
    movieScreen->shareBtn();
    ASSERT_NE(presentedSheet(*movieScreen), nullptr);
    EXPECT_EQ(presentedSheet(*movieScreen)->item(), sampleMovie());

    auto imageScreen = loadedScreen(false, {}, samplePicture());
    // Tag 5 leads to a sheet as well; for a picture its item is a file, which must decode to the
    // full size.
    imageScreen->mediabuttonTapped(5);
    ASSERT_NE(presentedSheet(*imageScreen), nullptr);
    EXPECT_EQ(QImage(presentedSheet(*imageScreen)->item().path()).size(), QSize(240, 240));

    // The sheet hands off files, and an empty image makes none: there is nothing to offer.
    auto emptyScreen = loadedScreen(false);
    emptyScreen->shareBtn();
    EXPECT_EQ(emptyScreen->presentedViewController(), nullptr);
    // Only the last line is compared, because loading logs too: the first screen stored the
    // counter as 1, so the two after it each logged a rating prompt request.
    EXPECT_EQ(loggedLines().last(), "No image to share");
}

TEST_F(ShareScreenTest, BackPopsTheScreenAndAScreenOffTheStackIgnoresIt) {
    // The window owns the stack alone: a view controller's view dies with its parent widget.
    auto window =
        std::make_unique<Window>(std::make_shared<NavigationController>(std::make_shared<ViewController>()));
    auto* navigation = static_cast<NavigationController*>(window->rootViewController());
    // Kept to compare with the top of the stack after the pop.
    ViewController* home = navigation->topViewController();
    auto screen = std::make_shared<ShareViewController>();
    navigation->pushViewController(screen, false);
    ASSERT_EQ(navigation->topViewController(), screen.get());
    screen->backBtn();
    settleAnimations();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), home);

    auto alone = loadedScreen(false);
    alone->backBtn(); // on no stack: nothing happens
    EXPECT_EQ(alone->navigationController(), nullptr);
}

TEST_F(ShareScreenTest, TheMovieLoopsUntilTheScreenDisappears) {
    auto screen = loadedScreen(true, sampleMovie());
    ASSERT_NE(screen->player, nullptr);
    EXPECT_EQ(screen->player->currentItem()->url(), sampleMovie());
    EXPECT_EQ(screen->vcPlayer->player(), screen->player);
    EXPECT_EQ(screen->vcPlayer->videoGravity(), VideoGravity::ResizeAspectFill);
    EXPECT_TRUE(screen->vcPlayer->showsPlaybackControls());
    // Nothing here calls play: the movie must start by itself once the event loop runs.
    ASSERT_TRUE(waitFor([&] { return screen->player->rate() == 1; }));

    // The 1 s movie would pause at its end; looping keeps it playing from the start.
    bool restarted = false;
    double last = 0;
    // A restart is a jump back of more than 0.3 s. From 0.9 to 0.0 counts, since 0.3 is below 0.9;
    // a small step back from 0.50 to 0.45 does not, since 0.75 is not below 0.50.
    QObject::connect(screen->player.get(), &Player::currentTimeChanged, [&](double seconds) {
        if (seconds + 0.3 < last) restarted = true;
        last = seconds;
    });
    EXPECT_TRUE(waitFor([&] { return restarted; }, 8));
    EXPECT_EQ(screen->player->rate(), 1);

    // The screen is on no navigation stack here, so its disappearance is announced by hand; the
    // player must then stop, which is a rate of 0.
    screen->viewWillDisappear(true);
    EXPECT_EQ(screen->player->rate(), 0);
}
} // namespace

namespace {
// Shows the screen in the portrait window; with WISHREEL_SHOTS_DIR set, saves what it looks like there.
class ShareScreenLookTest : public ShareFixture {
  protected:
    // Builds the screen inside a window, waits for something worth seeing and returns a grab of
    // it. The window lives only as long as this call, so the image is all that callers can
    // examine.
    static QImage shown(bool isVideo, const QString& shotName, bool withSheet = false) {
        auto shared = std::make_shared<ShareViewController>();
        ShareViewController* screen = shared.get(); // the window owns it, as its views die with the window
        screen->isVideo = isVideo;
        // The input that does not belong to the mode is left empty, so the shot cannot owe its
        // look to the wrong one.
        screen->videoURL = isVideo ? sampleMovie() : Url();
        screen->finalImage = isVideo ? QImage() : samplePicture();
        auto window = std::make_unique<Window>(std::make_shared<NavigationController>(std::move(shared)));
        window->setSupportedOrientations(Window::OrientationMaskPortrait);
        window->show();
        // For a movie this waits until playback has moved on, so the grab shows a played frame.
        // The player is tested first because it can be null. For a picture the limit is just 0.3
        // s, time for the window to settle.
        waitFor([&] { return screen->player && screen->player->currentTime() > MediaTime(3, 10); },
                isVideo ? 5 : 0.3);
        if (withSheet) {
            screen->shareBtn();
            // The sheet slides in, and a grab taken earlier would catch it halfway.
            settleAnimations();
        }
        const QImage shot = window->grab().toImage();
        keepShot(shot, shotName);
        return shot;
    }
};

TEST_F(ShareScreenLookTest, PortraitWindowShowsTheMovieOrThePicture) {
    for (bool isVideo : {true, false}) {
        SCOPED_TRACE(isVideo);
        const QImage shot = shown(isVideo, isVideo ? "share-movie.png" : "share-image.png");
        EXPECT_EQ(shot.size(), QSize(390, 844));
        // The square below the header shows the picture's purple disc, not a black area.
        const QColor middle = shot.pixelColor(195, 300);
        // Black has a blue part of 0 and would fail. The point lies at half the width of 390.
        EXPECT_GT(middle.blue(), 150) << middle.name().toStdString();
    }
    // The share sheet rises from the bottom over the dimmed screen.
    const QImage sheet = shown(true, "share-sheet.png", true);
    // Same point and same limit as in the movie shot without the sheet, so falling below it shows
    // the dimming.
    EXPECT_LT(sheet.pixelColor(195, 300).blue(), 150);
}
} // namespace
