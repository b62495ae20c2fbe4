#pragma once
// The TEXT panel: the entry screen that covers the editor while a caption is typed (a new one
// from the menu, or a caption's own text on its double tap). Done puts the text on the preview
// as a caption (one step of the greeting) and opens the text style panel on a new one.
#include <QPointer>
#include <QWidget>

class QTextEdit;
class StickerView;
class VideoViewController;

class TextPanel {
  public:
    explicit TextPanel(VideoViewController& editor);

    // Covers the editor for a new caption.
    void openForNewCaption();
    // Covers the editor with `caption`'s text to edit.
    void edit(StickerView* caption);
    void textviewdoneBtn();
    void textviewcrossBtn();
    bool isOpen() const { return textView && !textView->isHidden(); }
    // The entry screen; null until it first opens.
    QWidget* screen() const { return textView; }

  private:
    void build();
    void cover();
    void leave();
    VideoViewController& editor;
    QPointer<QWidget> textView;
    QPointer<QTextEdit> textBox;
    bool isTextNew = false;
};
