#pragma once
// A caption on the movie preview, a label whose text is what a screen reader
// says: its text drawn in its caption style, wrapped
// to the label's width and shrunk to fit inside it. Styling a caption means
// changing one part of its style; the others stay as they are. The text's box
// sits inside a margin, so outline and shadow are not cut off at its edges.
#include "platform/ui/CaptionDrawing.h"

#include <QLabel>

class CaptionLabel : public QLabel {
  public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    static constexpr int margin = 12;
    // The box the text is laid out in (the background fills it).
    QRect textBox() const { return rect().marginsRemoved(QMargins(margin, margin, margin, margin)); }
    // Places the label so its text box is `box` (in the parent's coordinates).
    void setTextBoxGeometry(const QRect& box) {
        setGeometry(box.marginsAdded(QMargins(margin, margin, margin, margin)));
    }

    const CaptionStyle& style() const { return style_; }
    void setStyle(const CaptionStyle& style);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CaptionStyle style_;
};
