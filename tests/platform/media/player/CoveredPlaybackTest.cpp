// One sound at a time: a screen slid over another pauses the player below and
// plays it on when it goes, unless it was paused already; an alert covers nothing.
#include "platform/media/player/CoveredPlayback.h"
#include "PlayerTestSupport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ViewController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A screen that owns a player and passes its covered state on to CoveredPlayback, as a real screen
// would, while counting the notifications.
class PlayingScreen : public ViewController {
  public:
    void viewCoveredChanged(bool covered) override {
        ++changes;
        coveredPlayback.coveredChanged(covered, player.get());
    }
    std::shared_ptr<Player> player = Player::create(Url::fileURLWithPath(Fixtures::shared().redGreen));
    CoveredPlayback coveredPlayback;
    int changes = 0;
};

TEST(CoveredPlayback, AScreenOverThePlayerPausesItUntilItGoes) {
    auto below = std::make_shared<PlayingScreen>();
    below->view()->resize(200, 200);
    below->view()->show();
    below->player->play();
    ASSERT_EQ(below->player->rate(), 1);

    // Without animation the change takes effect before the call returns, so the rate can be
    // checked at once.
    below->presentViewController(std::make_shared<ViewController>(), false);
    EXPECT_EQ(below->player->rate(), 0) << "paused under the screen";
    below->dismissViewControllerAnimated(false);
    EXPECT_EQ(below->player->rate(), 1) << "plays on once it has gone";

    auto alert = Alert::alertWithTitle("Title", "Message");
    alert->addAction({"OK", Alert::Style::Default, {}});
    below->presentViewController(alert, false);
    EXPECT_EQ(below->player->rate(), 1) << "an alert covers nothing";
    below->dismissViewControllerAnimated(false);
    // Events still waiting get time to run, so a late notification would be counted. The two
    // expected are the first screen covering the player and leaving it; the alert adds none.
    QTest::qWait(50);
    EXPECT_EQ(below->changes, 2);

    // The pause made here must outlast the covering: uncovering may restart only a player that was
    // running when it was covered.
    below->player->pause();
    below->presentViewController(std::make_shared<ViewController>(), false);
    below->dismissViewControllerAnimated(false);
    EXPECT_EQ(below->player->rate(), 0) << "paused before, paused after";
}

} // namespace
