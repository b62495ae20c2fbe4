/*
 * Drives the player's user interface the way a user would, by clicks, slider drags and mouse
 * moves, and checks that controls and player follow each other in both directions. Each test has a
 * controller already shown and connected to a player on the red and green movie. Effects that
 * depend on loading or playback are waited for in the event loop; the others are checked right
 * after the call. The last test needs no movie and covers who deletes the view.
 */
#include "platform/media/player/PlayerViewController.h"
#include "PlayerTestSupport.h"
#include "platform/media/player/PlaybackControls.h"
#include "platform/media/player/PlayerView.h"

#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PlayerViewControllerTest : public ::testing::Test {
  protected:
    PlayerViewControllerTest() {
        controller.view()->resize(300, 200);
        controller.view()->show();
        controller.setPlayer(player);
    }

    QToolButton* button() const { return controller.playbackControls()->playPauseButton(); }
    QSlider* scrubber() const { return controller.playbackControls()->scrubber(); }

    Fixtures& fixtures = Fixtures::shared();
    // Members are built in the order they are declared: the player needs the path from fixtures,
    // and the constructor body needs both player and controller.
    std::shared_ptr<Player> player = Player::create(Url::fileURLWithPath(fixtures.redGreen));
    PlayerViewController controller;
};

TEST_F(PlayerViewControllerTest, PlayPauseButtonTogglesPlaybackAndNamesItsAction) {
    EXPECT_EQ(button()->accessibleName(), "Play");
    button()->click();
    EXPECT_EQ(player->rate(), 1);
    EXPECT_EQ(button()->accessibleName(), "Pause");
    button()->click();
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(button()->accessibleName(), "Play");

    // A pause from elsewhere (here the end of the movie) shows on the button too.
    player->seekToTime(MediaTime(55, fixtures::framesPerSecond));
    // Five frames are left after the seek to frame 55, so this click starts playback and the end
    // soon brings the rate back to 0.
    button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->rate() == 0; }));
    EXPECT_EQ(button()->accessibleName(), "Play");
}

TEST_F(PlayerViewControllerTest, ScrubberSpansTheMovieAndSeeksWhereItIsDragged) {
    EXPECT_EQ(scrubber()->accessibleName(), "Playback position");
    // The slider counts milliseconds, so the two-second movie gives 2000. The length is known only
    // after loading, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrubber()->maximum() == 2000; }));

    // Down, move, release is what a drag amounts to. Position 1500 has to land on exactly 3/2 s,
    // in the green second.
    scrubber()->setSliderDown(true);
    scrubber()->setSliderPosition(1500);
    scrubber()->setSliderDown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() == MediaTime(3, 2); }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return isNear(leftColour(controller.playerView()->latestImage()), Qt::green); }));

    // The other direction: a seek made on the player moves the slider, 1/2 s to 500.
    player->seekToTime(MediaTime(1, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrubber()->value() == 500; }));
}

TEST_F(PlayerViewControllerTest, ControlsSitOverTheBottomOfThePictureUnlessSwitchedOff) {
    const QRect controls = controller.playbackControls()->geometry();
    const QRect bounds = controller.view()->rect();
    EXPECT_TRUE(bounds.contains(controls));
    EXPECT_GT(controls.top(), bounds.center().y());
    EXPECT_EQ(controller.playerView()->geometry(), bounds);
    EXPECT_TRUE(controller.playbackControls()->isVisible());

    controller.setShowsPlaybackControls(false);
    EXPECT_FALSE(controller.showsPlaybackControls());
    EXPECT_FALSE(controller.playbackControls()->isVisible());
}

TEST_F(PlayerViewControllerTest, ControlsStepAsideWhilePlayingAndComeBackOnActivity) {
    auto* controls = controller.playbackControls();
    controls->setIdleInterval(200);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controls->isVisible(); }));

    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the controls must be visible at once,
    // without a wait.
    QCoreApplication::sendEvent(controller.playerView(), &move);
    EXPECT_TRUE(controls->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controls->isVisible(); }));

    // Paused, they stay.
    player->pause();
    EXPECT_TRUE(controls->isVisible());
    QTest::qWait(400); // longer than the idle interval
    EXPECT_TRUE(controls->isVisible());
}

TEST(PlayerViewControllerLifetime, ViewGoesWithWhicheverOwnerGoesFirst) {
    {
        QWidget parent;
        auto controller = std::make_unique<PlayerViewController>();
        // QPointer turns null when its widget is destroyed, which shows that the controller
        // deleted the view although a parent had taken it.
        QPointer<QWidget> view = controller->view();
        view->setParent(&parent);
        controller.reset();
        EXPECT_TRUE(view.isNull());
        EXPECT_TRUE(parent.children().isEmpty());
    }
    {
        PlayerViewController controller;
        auto parent = std::make_unique<QWidget>();
        controller.view()->setParent(parent.get());
        // Here the parent deletes the view first. The controller has to notice, as its own
        // destructor still runs at the end of the block.
        parent.reset();
        EXPECT_EQ(controller.view(), nullptr);
    }
}

} // namespace
