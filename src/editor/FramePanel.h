#pragma once
// The frame panel: a strip of the frame pictures; a tap lays the frame over the preview, Done
// makes it the greeting's, Cancel shows the greeting's again.
#include "EditorPanel.h"

class QAbstractButton;
class ScrollStrip;

class FramePanel : public EditorPanel {
  public:
    explicit FramePanel(VideoViewController& editor);

    void show(const Greeting& greeting) override;
    void framebuttonTapped(QAbstractButton* sender);
    void frameCloseBtn();
    void frameCancelBtn();
    // The catalogue index of the frame over the preview; -1: none.
    qint64 shownFrame() const { return shownFrame_; }

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { frameCancelBtn(); }
    void done() override { frameCloseBtn(); }

  private:
    void showFrame(qint64 index);
    // The catalogue index of the greeting's frame; -1: none.
    qint64 frameIndex(const Greeting& greeting) const;
    QPointer<ScrollStrip> frameScrollView;
    qint64 frameScrollViewCount = 0;
    qint64 shownFrame_ = -1;
};
