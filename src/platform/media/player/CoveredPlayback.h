#pragma once
// One sound at a time: a screen's player pauses while another screen covers it
// and plays on when it is uncovered, if it was playing when covered.
#include "Player.h"

#include <functional>

class CoveredPlayback {
  public:
    // `play` shows playing (true) or paused (false) the screen's own way, so its buttons
    // follow; without it the player is told directly.
    void coveredChanged(bool covered, Player* player, const std::function<void(bool play)>& play = {}) {
        if (!player) return;
        const auto show = [&](bool playing) {
            if (play)
                play(playing);
            else if (playing)
                player->play();
            else
                player->pause();
        };
        if (covered) {
            resume_ = player->rate() > 0;
            if (resume_) show(false);
        } else if (resume_) {
            resume_ = false;
            show(true);
        }
    }

  private:
    bool resume_ = false;
};
