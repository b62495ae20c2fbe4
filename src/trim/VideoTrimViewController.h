#pragma once
// The trim screen, presented modally from the home screen.
#include "platform/ui/ViewController.h"

class VideoTrimViewController : public ViewController {
  public:
    void loadView() override;
    void backBtn();
};
