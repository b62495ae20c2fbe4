#pragma once
// The glitter panel, opened from the filter panel: a strip of sparkle pictures; a tap lays one
// over the preview (from the top left, scaled as over the movie). Done makes the glitter and the
// look shown in the filter panel the greeting's; Cancel shows the greeting's own again.
#include "EditorPanel.h"

class FilterPanel;
class ScrollStrip;

class GlitterPanel : public EditorPanel {
  public:
    GlitterPanel(VideoViewController& editor, FilterPanel& filters);

    void show(const Greeting& greeting) override;
    void glitterButtonTapped(QWidget* sender);
    void glitterDone();
    void glitterCancel();
    // The glitter over the preview; empty: none.
    const QString& shownGlitter() const { return shownGlitter_; }

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { glitterCancel(); }
    void done() override { glitterDone(); }

  private:
    // Lays `glitter` (empty: none) over the preview; a missing picture is reported (false).
    bool showGlitter(const QString& glitter);
    FilterPanel& filters;
    QPointer<ScrollStrip> glitterScrollView;
    qint64 glitterScrollViewCount = 0;
    QString shownGlitter_;
};
