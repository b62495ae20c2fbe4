#pragma once
// The filter panel: a strip of colour looks shown on one sample picture; a tap draws the preview
// through the look as it plays, Done makes the look the greeting's, Cancel shows the greeting's
// again. Its Glitter button opens the glitter panel, where the look shown stays pending.
#include "EditorPanel.h"

#include <memory>
#include <vector>

class MediaJob;
class QAbstractButton;
class QImage;
class ScrollStrip;

class FilterPanel : public EditorPanel {
  public:
    explicit FilterPanel(VideoViewController& editor);
    ~FilterPanel() override;

    void show(const Greeting& greeting) override;
    void FilterButtonTapped(QAbstractButton* sender);
    void filterDoneBtn();
    void filterCancel();
    // Opens the glitter panel in place of this one, the look chosen here still shown.
    void openGlitterPanel();
    // The look the preview is drawn through; empty: none.
    const QString& shownLook() const { return shownLook_; }

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { filterCancel(); }
    void done() override { filterDoneBtn(); }

  private:
    // Draws the preview through `look` (empty: none) as it plays; a missing look is reported and
    // what was shown stays (false).
    bool showLook(const QString& look);
    // The strip's item of `look` (0: "None").
    static qint64 lookIndex(const QString& look);
    void startThumbnails();
    QPointer<ScrollStrip> filterScrollView;
    qint64 filterScrollViewCount = 0;
    QString shownLook_;
    std::vector<QImage> filterThumbnails; // the sample picture in each look, once made
    std::unique_ptr<MediaJob> filterThumbnailJob;
};
