#pragma once
// A picture button of the panels' strips: an image drawn aspect-fit inside
// rounded corners, an optional title shrunk to fit, a background colour and a
// border drawn like a layer border (on top, inside the corners).
#include <QAbstractButton>
#include <QColor>
#include <QImage>

class ThumbnailButton : public QAbstractButton {
  public:
    explicit ThumbnailButton(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return image_; }
    void setCornerRadius(double radius);
    void setBackgroundColor(QColor colour);
    void setTitleColor(QColor colour);
    void setBorder(QColor colour, double width);
    QColor borderColor() const { return borderColour_; }
    double borderWidth() const { return borderWidth_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture scaled once to `size` device pixels, so repaints only copy it.
    const QImage& imageAtSize(QSize size);

    QImage image_;
    QImage scaled_;
    double radius_ = 0;
    QColor background_ = Qt::transparent;
    QColor titleColour_ = Qt::white;
    QColor borderColour_ = Qt::transparent;
    double borderWidth_ = 0;
};
