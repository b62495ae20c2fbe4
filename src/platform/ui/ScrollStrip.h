#pragma once
// A scrolling area whose items are placed by frame, as a phone scroll view
// holds its subviews: the content size says how far it scrolls; items may
// stand outside it. Scroll bars stay hidden; the wheel scrolls along the axis
// that has room, and touch drags scroll as on a phone. The area takes no
// keyboard focus itself: its items do, and the item the focus moves to with
// Tab or an arrow key is scrolled into view.
#include <QList>
#include <QRectF>
#include <QScrollArea>
#include <QSizeF>

class ScrollStrip : public QScrollArea {
  public:
    explicit ScrollStrip(QWidget* parent = nullptr);

    // The widget items are added to (their geometry is their frame in content points).
    QWidget* content() const { return content_; }
    void addSubview(QWidget* item);
    QList<QWidget*> subviews() const;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);
    QPointF contentOffset() const;

    // Scrolls the least distance that shows `rect` (content points), kept inside the content.
    void scrollRectToVisible(const QRectF& rect, bool animated);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void fitContent();

    QWidget* content_;
    QSizeF contentSize_;
};
