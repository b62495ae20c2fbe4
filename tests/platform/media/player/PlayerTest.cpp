/*
 * Plays small fixture movies through a Player and judges it by the pictures a PlayerView receives
 * and by its end, seek and status reports. Results arrive later than the calls that ask for them,
 * so the tests start something and then run the Qt event loop with qWaitFor until a callback or a
 * picture shows it happened. Where nothing may happen, a fixed wait comes before the check. The
 * expected figures follow from the movies: two seconds at 30 fps, frames 0 to 59, one colour per
 * second on the left and a grey of 4 × frame on the right.
 */
#include "platform/media/player/Player.h"
#include "PlayerTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/media/player/PlayerView.h"
#include "platform/media/player/VideoRenderer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <utility>

namespace {

const MediaTime kInfinity = MediaTime::positiveInfinity();

// GoogleTest builds a new object of this class for each test, so the view starts fresh every time
// while the movies are shared by reference and written once.
class PlayerTest : public ::testing::Test {
  protected:
    // The view gets the movie's own 64 × 48 size. In a picture of that size the helpers read the
    // colour at (16, 24) and the grey at (48, 24), the middle of each half.
    PlayerTest() {
        view.resize(64, 48);
        view.show();
    }

    // The player is attached to the view before it is returned, so a test can wait for the first
    // picture without calling play().
    std::shared_ptr<Player> playerFor(const QString& path) {
        auto player = Player::create(Url::fileURLWithPath(path));
        view.setPlayer(player);
        return player;
    }

    // Runs the event loop until the colour shows or qWaitFor's default five seconds are over. The
    // null check has to come first: before the first picture there is no pixel to read.
    bool waitForColour(const QColor& colour) {
        return QTest::qWaitFor(
            [&] { return !view.latestImage().isNull() && isNear(leftColour(view.latestImage()), colour); });
    }

    Fixtures& fixtures = Fixtures::shared();
    PlayerView view;
};

TEST_F(PlayerTest, PlaysToTheEndAndNotifiesOnlyThatItemsObservers) {
    auto player = playerFor(fixtures.redGreen);
    // This item never becomes the player's current one, so its observer has to stay silent when
    // the current item ends.
    auto otherItem = PlayerItem::create(Url::fileURLWithPath(fixtures.blueYellow));
    int ends = 0, otherEnds = 0;
    player->observeEndOfItem(player->currentItem(), [&] { ++ends; });
    player->observeEndOfItem(otherItem, [&] { ++otherEnds; });

    player->play();
    EXPECT_EQ(player->rate(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 6000));
    QTest::qWait(500); // time enough for a second end, were one coming

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(otherEnds, 0);
    EXPECT_EQ(player->currentItem()->status(), PlayerItem::Status::ReadyToPlay);
    EXPECT_EQ(player->currentItem()->duration(), MediaTime(2, 1));
    // The last of the 60 frames begins at 59/30 s, so time has to stop there or later.
    EXPECT_GE(player->currentTime(), MediaTime(59, 30));
    // The last picture stays, opaque everywhere (windows that keep alpha show it as drawn).
    const QImage last = view.latestImage();
    EXPECT_TRUE(isNear(leftColour(last), Qt::green));
    int transparent = 0;
    for (int y = 0; y < last.height(); ++y) {
        // The stored bytes: QImage::pixel() would report RGB32 as opaque whatever they hold.
        const auto* row = reinterpret_cast<const uint32_t*>(last.constScanLine(y));
        // The top byte of a 32-bit pixel is its alpha: 0xff00ff00 >> 24 gives 0xff and counts as
        // opaque, while 0x0000ff00 gives 0 and is counted as transparent.
        for (int x = 0; x < last.width(); ++x)
            transparent += (row[x] >> 24) != 0xff;
    }
    EXPECT_EQ(transparent, 0);
}

namespace {
// The threads of mpv cores (mpv names each of its threads "mpv/…").
int mpvThreads() {
    int count = 0;
    // On Linux each folder under /proc/self/task is one thread of this process, and its comm file
    // holds the thread's name. A thread that ends between the listing and the open is not counted,
    // because the open fails.
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + task + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("mpv")) ++count;
    }
    return count;
}
} // namespace

// A player starts its mpv core on a thread of its own and is usable at once. Players that go
// at once, before their core runs, and players that go mid-play leave no mpv thread behind.
TEST_F(PlayerTest, PlayersThatGoEarlyOrLateLeaveNoThreadBehind) {
    for (int i = 0; i < 5; ++i) {
        // Neither a view nor the event loop comes between creation and release here, so each pass
        // lets the player go right after play().
        auto gone = Player::create(Url::fileURLWithPath(fixtures.redGreen));
        gone->play();
    }
    {
        auto playing = playerFor(fixtures.blueYellow);
        playing->play();
        ASSERT_TRUE(waitForColour(Qt::blue));
        // Shows that the count really sees mpv's threads. Without it, the wait for zero below
        // would also pass if the name test matched nothing.
        EXPECT_GT(mpvThreads(), 0);
        // The view outlives this block, so it is detached before the player's last local pointer
        // goes.
        view.setPlayer(nullptr);
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return mpvThreads() == 0; }, 20000)) << mpvThreads() << " mpv threads";
}

TEST_F(PlayerTest, RemovedObserverIsNotCalled) {
    auto player = playerFor(fixtures.redGreen);
    int ends = 0;
    const int handle = player->observeEndOfItem(player->currentItem(), [&] { ++ends; });
    int stillObserving = 0;
    // This second observer tells when the end has come. Without it, zero calls to the removed one
    // would also be the result of a movie that never ended.
    player->observeEndOfItem(player->currentItem(), [&] { ++stillObserving; });
    player->removeEndOfItemObserver(handle);

    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stillObserving == 1; }, 6000));
    EXPECT_EQ(ends, 0);
}

TEST_F(PlayerTest, ZeroToleranceSeekShowsTheExactFrame) {
    auto player = playerFor(fixtures.redGreen);
    // The order jumps back and forth over the colour change at frame 30. Neighbours in the list
    // lie at least 14 frames apart, 56 grey levels, so with a tolerance of 6 the picture of the
    // previous seek cannot pass for the new one.
    for (int frame : {45, 17, 31, 1, 59}) {
        SCOPED_TRACE(frame);
        const MediaTime target(frame, fixtures::framesPerSecond);
        bool done = false;
        player->seekToTime(target, MediaTime::zero(), MediaTime::zero(), [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        EXPECT_EQ(player->currentTime(), target);
        // Frame 45 should show grey 180. The picture is waited for separately from the callback,
        // so the check does not depend on which of the two arrives first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(frameGrey(view.latestImage()) - 4 * frame) <= 6; }))
            << "grey " << frameGrey(view.latestImage()) << " for frame " << frame;
    }
}

TEST_F(PlayerTest, KeyframeSeekCompletesNearTheTarget) {
    auto player = playerFor(fixtures.redGreen);
    bool done = false;
    // Infinite tolerance on both sides leaves the landing point to the player, where the test
    // above allows it no freedom at all.
    player->seekToTime(MediaTime(3, 2), kInfinity, kInfinity, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    // The fixture has a keyframe every 12 frames.
    EXPECT_LE(player->currentTime(), MediaTime(3, 2));
    // Twelve frames last 0.4 s, so a landing from 1.1 s to 1.5 s is accepted.
    EXPECT_GE(player->currentTime(), MediaTime(3, 2) - MediaTime(12, fixtures::framesPerSecond));
}

TEST_F(PlayerTest, PauseStopsTime) {
    auto player = playerFor(fixtures.redGreen);
    player->play();
    // Time must be seen moving first; a player that never started would otherwise pass as paused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() > MediaTime(3, 10); }));
    player->pause();
    EXPECT_EQ(player->rate(), 0);
    // mpv takes the pause a moment later: wait until two readings 50 ms apart agree.
    MediaTime pausedAt = player->currentTime();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QTest::qWait(50);
        const MediaTime now = player->currentTime();
        // std::exchange stores the new reading and returns the one before, so one expression
        // compares and updates. Readings of 0.40, 0.43 and 0.43 s give false, then true, and leave
        // pausedAt at 0.43.
        return std::exchange(pausedAt, now) == now;
    }));
    QTest::qWait(400); // time in which a running player would move on
    EXPECT_EQ(player->currentTime(), pausedAt);
    // Well short of the two-second end, which shows that the pause stopped the player and not the
    // end of the movie.
    EXPECT_LT(pausedAt, MediaTime(3, 2));
}

TEST_F(PlayerTest, ReplaceCurrentItemSwitchesThePicture) {
    auto player = playerFor(fixtures.redGreen);
    ASSERT_TRUE(waitForColour(Qt::red));
    int oldItemEnds = 0;
    // Stands for whatever an observer's handler holds.
    auto heldByOldHandler = std::make_shared<int>(0);
    // The handler holds its own copy of the pointer, so the use count stays above 1 for as long as
    // the handler exists.
    player->observeEndOfItem(player->currentItem(), [&, heldByOldHandler] { ++oldItemEnds; });

    auto next = PlayerItem::create(Url::fileURLWithPath(fixtures.blueYellow));
    player->replaceCurrentItem(next);
    EXPECT_EQ(player->currentItem(), next);
    EXPECT_TRUE(waitForColour(Qt::blue));

    int newItemEnds = 0;
    player->observeEndOfItem(next, [&] { ++newItemEnds; });
    // Read after the switch and after a new observer was added, so the old handler may be dropped
    // at either step.
    EXPECT_EQ(heldByOldHandler.use_count(), 1) << "the observer of an item that is gone is let go";
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return newItemEnds == 1; }, 6000));
    EXPECT_EQ(oldItemEnds, 0);
    EXPECT_TRUE(isNear(leftColour(view.latestImage()), Qt::yellow));
}

TEST_F(PlayerTest, ReloadingAPathPlaysTheFileRenamedOverIt) {
    // Both seconds have the same colour in each movie, so whichever frame is shown tells the old
    // file from the new one.
    const QString path = fixtures.folder.filePath("replaced.mp4");
    const QString fresh = fixtures.folder.filePath("replaced.tmp.mp4");
    ASSERT_FALSE(fixtures::makeMovie(path, fixtures::frameCountingMovie({Qt::red, Qt::red})).isEmpty());
    auto player = playerFor(path);
    ASSERT_TRUE(waitForColour(Qt::red));

    ASSERT_FALSE(
        fixtures::makeMovie(fresh, fixtures::frameCountingMovie({Qt::magenta, Qt::magenta})).isEmpty());
    // On POSIX systems rename puts the new file in place of the old, while a reader that has the
    // old one open still sees the old data. Red after the reload would mean that something kept
    // from the first load was used again.
    ASSERT_EQ(std::rename(fresh.toUtf8().constData(), path.toUtf8().constData()), 0);
    player->replaceCurrentItem(PlayerItem::create(Url::fileURLWithPath(path)));
    EXPECT_TRUE(waitForColour(Qt::magenta));
}

// One row per end action: the rate expected once the end was reported, and whether a seek back to
// zero is enough to set time moving again.
struct EndActionCase {
    Player::ActionAtItemEnd action;
    float rateAfterEnd;
    bool playsOnAfterSeekingBack;
};

class EndActionTest : public PlayerTest, public ::testing::WithParamInterface<EndActionCase> {};

TEST_P(EndActionTest, DecidesWhetherPlaybackGoesOnAfterSeekingBack) {
    const EndActionCase& expected = GetParam();
    auto player = playerFor(fixtures.redGreen);
    player->setActionAtItemEnd(expected.action);
    bool ended = false;
    player->observeEndOfItem(player->currentItem(), [&] { ended = true; });
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 6000));
    EXPECT_EQ(player->rate(), expected.rateAfterEnd);

    bool sought = false;
    player->seekToTime(MediaTime::zero(), [&] { sought = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sought; }));
    QTest::qWait(500); // time in which a player that goes on passes 0.2 s
    EXPECT_EQ(player->currentTime() > MediaTime(1, 5), expected.playsOnAfterSeekingBack)
        << player->currentTime().seconds();
}

// Pause drops the rate to 0, so the player stays at zero after the seek. None leaves the rate at
// 1, so the same seek resumes playback without another play().
INSTANTIATE_TEST_SUITE_P(Actions, EndActionTest,
                         ::testing::Values(EndActionCase{Player::ActionAtItemEnd::Pause, 0, false},
                                           EndActionCase{Player::ActionAtItemEnd::None, 1, true}));

TEST_F(PlayerTest, EndHandlerThatSeeksToZeroAndPlaysLoops) {
    auto player = playerFor(fixtures.redGreen);
    int ends = 0;
    // The handler calls back into the player from inside its own notification. It captures the
    // pointer by reference; a copy would make a handler kept by the player one of the player's
    // owners.
    player->observeEndOfItem(player->currentItem(), [&] {
        ++ends;
        player->seekToTime(MediaTime::zero());
        player->play();
    });
    player->play();
    // A second end needs a full second pass, about four seconds of playback within the nine
    // allowed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends >= 2; }, 9000));
    EXPECT_EQ(player->rate(), 1);
    EXPECT_TRUE(waitForColour(Qt::red));
}

// The parameter is a pointer to a member, not a path: the values are listed when the tests are
// registered, before the temporary folder exists. The test body turns it into a path through the
// shared fixtures.
class UnplayableFileTest : public PlayerTest, public ::testing::WithParamInterface<QString Fixtures::*> {};

TEST_P(UnplayableFileTest, FailsWithAReasonAndLeavesThePlayerUsable) {
    auto player = playerFor(fixtures.*GetParam());
    int ends = 0;
    player->observeEndOfItem(player->currentItem(), [&] { ++ends; });
    bool sought = false;
    // Asked for before the load has failed. Its completion still has to come, or a caller waiting
    // for it would hang, and the time must stay at zero, not move to the one second asked for.
    player->seekToTime(MediaTime(1, 1), [&] { sought = true; });
    player->play();

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player->currentItem()->status() == PlayerItem::Status::Failed; }));
    EXPECT_FALSE(player->currentItem()->error().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sought; }));
    QTest::qWait(300); // time enough for a stray end, were one coming
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player->currentTime(), MediaTime::zero());

    // The player stays usable.
    player->replaceCurrentItem(PlayerItem::create(Url::fileURLWithPath(fixtures.blueYellow)));
    EXPECT_TRUE(waitForColour(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableFileTest,
                         ::testing::Values(&Fixtures::notAMovie, &Fixtures::missingMovie));

TEST_F(PlayerTest, HandlerMayReleaseThePlayer) {
    auto player = playerFor(fixtures.redGreen);
    bool ended = false;
    player->observeEndOfItem(player->currentItem(), [&] {
        ended = true;
        view.setPlayer(nullptr);
        // The reset comes last because it can destroy the player and with it this very handler; no
        // capture may be used after it.
        player.reset();
    });
    // Frame 58 leaves two frames to play, so the end comes almost at once.
    player->seekToTime(MediaTime(58, fixtures::framesPerSecond));
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }));
    QTest::qWait(200); // the released player's late events must find nothing to call
    EXPECT_EQ(player, nullptr);
}

struct GravityCase {
    VideoGravity gravity;
    QSize viewSize;
    bool barsAtTop;  // the picture is narrower than a tall view
    bool barsAtSide; // the picture is lower than a wide view
};

class GravityTest : public PlayerTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, PlacesThePictureInTheView) {
    const GravityCase& expected = GetParam();
    view.resize(expected.viewSize);
    view.setVideoGravity(expected.gravity);
    auto player = playerFor(fixtures.redGreen);
    const int w = expected.viewSize.width(), h = expected.viewSize.height();
    // Waits for a picture of the new size. The column 8 pixels left of the middle lies in the
    // colour half, and the first second is red.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage& frame = view.latestImage();
        return frame.size() == expected.viewSize && isNear(frame.pixelColor(w / 2 - 8, h / 2), Qt::red);
    }));
    const QImage image = view.grab().toImage();
    // The grabbed widget is read two pixels from its edge. In 100 × 100 the 4:3 picture fitted
    // whole is 75 high, which leaves bars of about 12 pixels above and below; in 200 × 50 it is
    // about 67 wide, with bars of about 67 at each side. The filling and stretching modes leave
    // none.
    EXPECT_EQ(isNear(image.pixelColor(w / 2 - 8, 2), Qt::black, 20), expected.barsAtTop);
    EXPECT_EQ(isNear(image.pixelColor(2, h / 2), Qt::black, 20), expected.barsAtSide);
    // The picture stays centred: colour on the left, frame grey on the right.
    EXPECT_TRUE(isNear(image.pixelColor(w / 2 - 8, h / 2), Qt::red));
}

INSTANTIATE_TEST_SUITE_P(
    Gravities, GravityTest,
    ::testing::Values(GravityCase{VideoGravity::ResizeAspect, {100, 100}, true, false},
                      GravityCase{VideoGravity::ResizeAspectFill, {100, 100}, false, false},
                      GravityCase{VideoGravity::ResizeAspect, {200, 50}, false, true},
                      GravityCase{VideoGravity::ResizeAspectFill, {200, 50}, false, false},
                      GravityCase{VideoGravity::Resize, {200, 50}, false, false}));

} // namespace

namespace {

QStringList drawingFailures;
std::mutex drawingFailuresMutex;

// Installed as the log sink. The mutex lets lines arrive from another thread while the test polls
// drawingFailed().
void keepDrawingFailures(const QString& line) {
    std::lock_guard lock(drawingFailuresMutex);
    if (line.contains("cannot draw")) drawingFailures.append(line);
}

bool drawingFailed() {
    std::lock_guard lock(drawingFailuresMutex);
    return !drawingFailures.isEmpty();
}

// A picture that cannot be drawn (here: too large to hold) never reaches the view.
TEST_F(PlayerTest, PictureThatCannotBeDrawnKeepsTheLastGoodOne) {
    auto player = playerFor(fixtures.redGreen);
    ASSERT_TRUE(waitForColour(Qt::red));
    const QSize shown = view.latestImage().size();
    Log::setSink(keepDrawingFailures);
    // Set on the renderer directly, past the view. At four bytes a pixel, one row of 1 << 30
    // pixels would take 4 GiB.
    player->videoRenderer()->setTarget(QSize(1 << 30, 1), VideoGravity::Resize);
    const bool failed = QTest::qWaitFor(drawingFailed);
    // The result is kept in a variable so that the sink is taken away before anything is checked.
    Log::setSink(nullptr);
    EXPECT_TRUE(failed);
    // Delivers whatever is still queued, so a bad picture on its way to the view would arrive
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.latestImage().size(), shown);
    EXPECT_TRUE(isNear(leftColour(view.latestImage()), Qt::red));
}

} // namespace
