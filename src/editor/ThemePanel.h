#pragma once
// The theme panel: a strip of animated themes previewed live over the movie; Done makes the
// animation shown the greeting's, Cancel shows the greeting's again.
#include "EditorPanel.h"

class QAbstractButton;
class ScrollStrip;

class ThemePanel : public EditorPanel {
  public:
    explicit ThemePanel(VideoViewController& editor);

    void show(const Greeting& greeting) override;
    void themebuttonTapped(QAbstractButton* sender);
    void themeDone();
    void themeCancel();

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { themeCancel(); }
    void done() override { themeDone(); }

  private:
    // Shows `animation` over the preview; empty: none.
    void showTheme(const QString& animation);
    // The strip item of `animation`; -1: none.
    qint64 themeIndex(const QString& animation) const;
    QPointer<ScrollStrip> themeScrollView;
    qint64 themeScrollViewCount = 0;
    QString selectedGif; // the theme animation shown over the preview
};
