#pragma once
// The SLIDESHOW panel: a strip of the 41 transitions; a tap plays the slideshow with that effect
// between every pair of photos (rendered unless it was before), Done makes it the greeting's.
// Under the strip, the slideshow's switches ("Keep faces in the picture", "Motion") render the
// slideshow again at once and are the greeting's as soon as it plays.
#include "EditorPanel.h"

#include <array>

class QAbstractButton;
class ScrollStrip;

// A switch of the slideshow under the transitions: its title (and spoken name), its object name and
// the greeting's field it shows.
struct SlideshowSwitch {
    const char* title;
    const char* objectName;
    bool Greeting::*field;
};
inline constexpr SlideshowSwitch slideshowSwitches[] = {
    {"Keep faces in the picture", "keepFacesSwitch", &Greeting::keepFaces},
    {"Motion", "motionSwitch", &Greeting::motion},
    {"Cut to the beat", "beatSwitch", &Greeting::cutToBeat},
};

class TransitionPanel : public EditorPanel {
  public:
    explicit TransitionPanel(VideoViewController& editor);

    void show(const Greeting& greeting) override;
    // The switches show the greeting's choices (once a render is adopted or given up).
    void showSwitches(const Greeting& greeting);
    void transButtonTapped(QAbstractButton* sender);
    void transitionCancel();
    void transitionDone();

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { transitionCancel(); }
    void done() override { transitionDone(); }

  private:
    void buildStrip(QWidget* area);
    void buildSwitches(QWidget* area);
    // A toggle renders the slideshow with the switches' choices and the transition playing.
    void slideshowSwitchToggled();
    QPointer<ScrollStrip> transScrollView;
    qint64 transScrollViewCount = 0;
    std::array<QPointer<QAbstractButton>, std::size(slideshowSwitches)> switches;
};
