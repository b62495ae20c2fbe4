#pragma once
// The SLIDESHOW panel: a strip of the 41 transitions; a tap plays the slideshow with that effect
// between every pair of photos (rendered unless it was before), Done makes it the greeting's.
// Under the strip, the slideshow's switches ("Keep faces in the picture", "Motion") render the
// slideshow again at once and are the greeting's as soon as it plays.
#include "EditorPanel.h"

class QAbstractButton;
class ScrollStrip;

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
    QPointer<QAbstractButton> keepFacesSwitch, motionSwitch;
};
